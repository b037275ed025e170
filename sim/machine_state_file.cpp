#include "sim/machine_state_file.h"

#include <fstream>

namespace sim {

bool SaveMachineState(const std::string& path, const Notebook& notebook, std::string* error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << "flash-mode=" << (notebook.InFlashMode() ? 1 : 0) << "\n";
  file << "keyboard-enabled=" << (notebook.KeyboardEnabled() ? 1 : 0) << "\n";
  file << "violations=" << notebook.Violations().size() << "\n";
  for (const std::string& violation : notebook.Violations()) file << "violation=" << violation << "\n";
  file.close();
  if (!file) {
    *error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace sim
