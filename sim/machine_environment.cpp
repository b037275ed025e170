/*
 * Looks up the machine file's path, turning a null result into empty text.
 */
#include "sim/machine_environment.h"

#include <cstdlib>

namespace sim {

std::string MachineFileFromEnvironment() {
  const char* path = std::getenv(kMachineVariable);
  return path != nullptr ? path : "";
}

}  // namespace sim
