/*
 * Reaches the Super I/O chip's registers through an index port and the data port next to it. A
 * configuration access writes the entry key, selects a logical device where needed, and then reads
 * or writes registers. gSuperIo holds the index port and the BRAM base register that these steps
 * use, so SetSioIndexPort and SetBramBank have to be called before the accesses they are meant
 * for.
 */
#include "flasher/app/super_io_config.h"

#include "flasher/engine/port_access.h"
#include "protocol/super_io.h"

SuperIoState gSuperIo;

namespace {

uint16_t IndexPort() { return static_cast<uint16_t>(gSuperIo.SioIndexPort); }
uint16_t DataPort() { return static_cast<uint16_t>(gSuperIo.SioIndexPort + 1); }

void WriteRegister(uint8_t reg, uint8_t value) {
  // The index goes first: the data port acts on the register selected last.
  PortWrite8(IndexPort(), reg);
  PortWrite8(DataPort(), value);
}

uint8_t ReadSelectedRegister(uint8_t reg) {
  PortWrite8(IndexPort(), reg);
  return PortRead8(DataPort());
}

}  // namespace

void SetSioIndexPort(int32_t port) { gSuperIo.SioIndexPort = port; }

void SetBramBank(int32_t bank) { gSuperIo.BramBaseRegister = bank == 0 ? SioRegBramBank0Base : SioRegBramBank1Base; }

void SioEnterConfig() {
  for (uint8_t keyByte : SioEntryKey) PortWrite8(IndexPort(), keyByte);
  // The last key byte depends on which index port is in use, so the port must not change between
  // entering and the accesses that follow.
  PortWrite8(IndexPort(), gSuperIo.SioIndexPort == SioIndexPort2E ? SioEntryKeyLastFor2E : SioEntryKeyLastOther);
}

void SioExitConfig() { WriteRegister(SioRegConfigControl, SioConfigExit); }

int32_t SioReadRegister(uint8_t reg) {
  if (!gPortAccess.PortDriverOpen) return 0;
  SioEnterConfig();
  return ReadSelectedRegister(reg);
}

int32_t ReadChipId() {
  const int32_t high = SioReadRegister(SioRegChipIdHigh);
  const int32_t low = SioReadRegister(SioRegChipIdLow);
  // High byte 0x12 and low byte 0x34 give 0x1234; with the driver not open both reads give 0, and
  // so does the ID.
  return high * 256 + low;
}

void SioReadBaseAddress(uint8_t device, int32_t* high, int32_t* low) {
  SioEnterConfig();
  // The base address registers belong to the selected logical device, so the selection must come
  // before the two reads. Both pointers are written without a check and must not be null.
  WriteRegister(SioRegLogicalDevice, device);
  *high = ReadSelectedRegister(static_cast<uint8_t>(gSuperIo.BramBaseRegister));
  *low = ReadSelectedRegister(static_cast<uint8_t>(gSuperIo.BramBaseRegister + 1));
  SioExitConfig();
}

void BramActivate() {
  SioEnterConfig();
  WriteRegister(SioRegLogicalDevice, SioBramLogicalDevice);
  WriteRegister(SioRegActivate, SioActivate);
  SioExitConfig();
}

int32_t BramReadByte(int32_t index) {
  BramActivate();
  int32_t high = 0;
  int32_t low = 0;
  SioReadBaseAddress(SioBramLogicalDevice, &high, &low);
  // Bytes 0x03 and 0x60 give base 0x0360: the index is written there and the data read from
  // 0x0361. Only the low 8 bits of the index count, so 0x105 reads byte 5.
  const auto base = static_cast<uint16_t>(high * 256 + low);
  PortWrite8(base, static_cast<uint8_t>(index));
  return PortRead8(static_cast<uint16_t>(base + 1));
}
