/*
 * Answers the two DLL calls from a machine description read into a local, and writes to the
 * caller's memory only once that read has succeeded.
 */
#include "sim/flash_dll_calls.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "sim/machine_environment.h"

namespace sim {
namespace {

// The launcher has no way to hear why nothing came back; the console is the one place
// left to say so.
bool ReadMachine(MachineDescription* machine) {
  const std::string path = MachineFileFromEnvironment();
  if (path.empty()) {
    std::fprintf(stderr, "simulated flash.dll: %s names no machine file\n", kMachineVariable);
    return false;
  }
  std::string error;
  if (ReadMachineFile(path, machine, &error)) return true;
  std::fprintf(stderr, "simulated flash.dll: %s\n", error.c_str());
  return false;
}

// Stops at the limit, which can cut a code short: with a limit of 10, a code at offset 8 gets only
// its first two characters written.
void WriteCode(const std::string& code, size_t offset, size_t limit, uint8_t* area) {
  for (size_t i = 0; i < code.size() && offset + i < limit; ++i) area[offset + i] = static_cast<uint8_t>(code[i]);
}

}  // namespace

void WriteBiosCodes(const BiosIdentity& bios, uint8_t* area, int32_t size) {
  // A negative size would turn into a huge limit in the cast to size_t below.
  if (size <= 0) return;
  const size_t limit = std::min(static_cast<size_t>(size), kBiosInfoAreaSize);
  WriteCode(bios.boardCode, kBiosBoardCodeOffset, limit, area);
  WriteCode(bios.modelCode, kBiosModelCodeOffset, limit, area);
}

int32_t FlashDllGetBiosInfo(void* area, int32_t size) {
  MachineDescription machine;
  // The null test comes first, so a null area costs no file read and no console message.
  if (area == nullptr || !ReadMachine(&machine)) return 0;
  WriteBiosCodes(machine.bios, static_cast<uint8_t*>(area), size);
  return 1;
}

int32_t FlashDllGetEcFirmwareVersion(int32_t* version) {
  MachineDescription machine;
  if (version == nullptr || !ReadMachine(&machine) || !machine.bios.ecFirmwareVersion) return 0;
  *version = *machine.bios.ecFirmwareVersion;
  return 1;
}

}  // namespace sim
