// Identification of the flash chip: JEDEC first, the legacy command for chips without it.
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/spi_flash_ops.h"
#include "protocol/spi_nor.h"

std::optional<uint64_t> JedecCapacityBytes(uint8_t code) {
  if (code < JedecCapacity64K || code > JedecCapacityLargest) return std::nullopt;
  return uint64_t{1} << code;
}

void SpiIdentify() {
  gSpiFlash.FlashId[0] = 0;
  gSpiFlash.CapacityBytes.reset();
  SpiWaitReady();
  FollowStart();
  FollowSendCommand(SpiOpJedecId);
  for (uint8_t& idByte : gSpiFlash.FlashId) idByte = FollowReadByte();
  if (gSpiFlash.FlashId[0] == 0x00) {
    SpiIdentifyLegacy();
  } else if (gSpiFlash.FlashId[0] != JedecMakerNone) {
    gSpiFlash.CapacityBytes = JedecCapacityBytes(gSpiFlash.FlashId[2]);
  }
  FollowEnd();
  gSpiFlash.Chip = SpiChooseChipClass(gSpiFlash.FlashId, gSpiFlash.LegacySst, gSpiFlash.LegacyOther);
}

void SpiIdentifyLegacy() {
  SpiWaitReady();
  FollowStart();
  FollowSendCommand(SpiOpLegacyId);
  for (int i = 0; i < 3; ++i) FollowSendData(0x00);
  for (uint8_t& idByte : gSpiFlash.FlashId) idByte = FollowReadByte();
  const bool sst = gSpiFlash.FlashId[0] == JedecMakerSst;
  gSpiFlash.LegacySst = sst ? 1 : 0;
  gSpiFlash.LegacyOther = sst ? 0 : 1;
  FollowEnd();
}
