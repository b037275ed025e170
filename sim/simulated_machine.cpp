#include "sim/simulated_machine.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "sim/machine_state_file.h"

namespace sim {
namespace {

bool LeftInFlashMode(const std::string& stateFile) {
  std::ifstream in(stateFile, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (line == "flash-mode=1") return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<SimulatedMachine> SimulatedMachine::Open(const std::string& machineFile, std::string* error) {
  MachineDescription description;
  if (!ReadMachineFile(machineFile, &description, error)) return nullptr;
  std::vector<uint8_t> contents;
  if (!LoadFlashContents(description.flashFile, description.notebook.flashSize, &contents, error)) return nullptr;
  std::unique_ptr<SimulatedMachine> machine(new SimulatedMachine(description));
  machine->openingFlash_ = contents;
  machine->notebook_.Flash() = std::move(contents);
  if (description.flashWrittenThrough) {
    if (!machine->flashWriter_.Open(description.flashFile, error)) return nullptr;
    SimulatedMachine* self = machine.get();
    machine->notebook_.SetFlashWriteHandler([self](uint32_t first, uint32_t count) {
      std::string writeError;
      if (!self->flashWriter_.Write(self->notebook_.Flash(), first, count, &writeError)) {
        std::fprintf(stderr, "simulated notebook: %s\n", writeError.c_str());
      }
    });
  }
  machine->notebook_.StartEcFirmware();  // the EC runs what its flash holds
  if (description.flashModeKept && LeftInFlashMode(description.stateFile)) machine->notebook_.ResumeFlashMode();
  return machine;
}

SimulatedMachine::SimulatedMachine(const MachineDescription& description)
    : description_(description), notebook_(description.notebook) {
  notebook_.SetFlashModeExitHandler([this] { SaveFlashOrComplain(); });
}

SimulatedMachine::~SimulatedMachine() {
  SaveFlashOrComplain();
  std::string error;
  if (!description_.stateFile.empty() && !SaveMachineState(description_.stateFile, notebook_, openingFlash_, &error)) {
    std::fprintf(stderr, "simulated notebook: %s\n", error.c_str());
  }
}

bool SimulatedMachine::SaveFlash(std::string* error) {
  return SaveFlashContents(description_.flashFile, notebook_.Flash(), error);
}

// The program that drives the ports has no way to hear of it; the console is the one
// place left to say so.
void SimulatedMachine::SaveFlashOrComplain() {
  std::string error;
  if (!SaveFlash(&error)) std::fprintf(stderr, "simulated notebook: %s\n", error.c_str());
}

}  // namespace sim
