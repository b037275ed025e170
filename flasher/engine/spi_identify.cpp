// Identification of the flash chip: JEDEC first, the legacy command for chips without it.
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

// The size a JEDEC capacity code (the answer's third byte) stands for: 2 to the power of
// the code, for the codes 0x10 (64 KB) to 0x1F; nothing for other codes.
std::optional<uint64_t> JedecCapacityBytes(uint8_t code) {
  if (code < JedecCapacity64K || code > JedecCapacityLargest) return std::nullopt;
  return uint64_t{1} << code;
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
    found.CapacityBytes = JedecCapacityBytes(found.FlashId[2]);
  }
  FollowEnd();
  found.Chip = SpiChooseChipClass(found.FlashId, found.LegacySst, found.LegacyOther);
  gSpiFlash = found;
}
