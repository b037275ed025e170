// Identification of the flash chip: JEDEC first, the legacy command for chips without it.
#include "flasher/engine/chip_capacity.h"
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/spi_flash_ops.h"
#include "protocol/spi_nor.h"

namespace {

void ReadIdBytes(uint8_t (&flashId)[4]) {
  for (uint8_t& idByte : flashId) idByte = FollowReadByte();
}

// The legacy command answers chips that give no JEDEC maker code.
void IdentifyLegacy(SpiFlashIdentity& found) {
  SpiWaitReady();  // its FollowStart closes the open 0x9F transaction
  FollowStart();
  FollowSendCommand(SpiOpLegacyId);
  for (int i = 0; i < 3; ++i) FollowSendData(0x00);
  ReadIdBytes(found.FlashId);
  const bool sst = found.FlashId[0] == JedecMakerSst;
  found.LegacySst = sst ? 1 : 0;
  found.LegacyOther = sst ? 0 : 1;
  FollowEnd();
}

}  // namespace

void SpiIdentify() {
  SpiFlashIdentity found;
  // A JEDEC answer keeps the flags of an earlier legacy one in this process.
  found.LegacySst = gSpiFlash.LegacySst;
  found.LegacyOther = gSpiFlash.LegacyOther;
  SpiWaitReady();
  FollowStart();
  FollowSendCommand(SpiOpJedecId);
  ReadIdBytes(found.FlashId);
  if (found.FlashId[0] == 0x00) {
    IdentifyLegacy(found);
  } else if (found.FlashId[0] != JedecMakerNone) {
    found.CapacityBytes = JedecCapacityBytes(found.FlashId[0], found.FlashId[1], found.FlashId[2]);
  }
  FollowEnd();
  found.Chip = SpiChooseChipClass(found.FlashId, found.LegacySst, found.LegacyOther);
  gSpiFlash = found;
}
