#pragma once
// A simulated notebook built from a machine file, whose flash contents persist in their
// file: loaded on open, written back each time the EC leaves flash mode and on close, and
// with flash-written-through also part by part as each erase and program acts.
// On open the EC starts the firmware the loaded flash holds.
#include <memory>
#include <string>
#include <vector>

#include "sim/flash_contents_file.h"
#include "sim/machine_file.h"
#include "sim/notebook.h"

namespace sim {

class SimulatedMachine {
 public:
  // nullptr with a message when the machine file or the flash file is unusable.
  static std::unique_ptr<SimulatedMachine> Open(const std::string& machineFile, std::string* error);
  ~SimulatedMachine();  // writes the flash contents back, and the state file if one is named

  Notebook& notebook() { return notebook_; }
  const MachineDescription& description() const { return description_; }

  bool SaveFlash(std::string* error);

 private:
  explicit SimulatedMachine(const MachineDescription& description);
  void SaveFlashOrComplain();

  MachineDescription description_;
  Notebook notebook_;
  std::vector<uint8_t> openingFlash_;  // what the state file compares the flash with
  FlashFileWriter flashWriter_;        // used only with flash-written-through
};

}  // namespace sim
