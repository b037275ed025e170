#pragma once
// What the substitute flash.dll answers: the BIOS identification and the EC firmware
// version number of the machine that KORRIN_SIM_MACHINE names, read afresh at every call.
// Without a usable machine, or for what the machine file does not give, it writes
// nothing.
#include <cstddef>
#include <cstdint>

#include "sim/machine_file.h"

namespace sim {

// The caller's BIOS identification area: 96 bytes, the board code at bytes 4 to 7 and
// the model code at bytes 8 to 11, four characters each without a terminator.
constexpr size_t kBiosInfoAreaSize = 96;
constexpr size_t kBiosBoardCodeOffset = 4;
constexpr size_t kBiosModelCodeOffset = 8;

// Writes the codes the machine gives, never at or past min(size, 96) bytes.
void WriteBiosCodes(const BiosIdentity& bios, uint8_t* area, int32_t size);

// The two calls; 1 when the machine answered, 0 when it wrote nothing.
int32_t FlashDllGetBiosInfo(void* area, int32_t size);
int32_t FlashDllGetEcFirmwareVersion(int32_t* version);

}  // namespace sim
