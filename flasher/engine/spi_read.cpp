// Reading a bank back: the blank check after the erase, the verify against FlashImage,
// and the plain checksum read.
#include <cstdio>

#include "flasher/engine/console_progress.h"
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/run_failure.h"
#include "flasher/engine/spi_flash_ops.h"
#include "protocol/spi_nor.h"

namespace {

void StartFastRead(uint8_t bank, uint8_t high, uint8_t low) {
  SpiWriteDisable();
  SpiWaitReady();
  FollowStart();
  FollowSendCommand(SpiOpFastRead);
  FollowSendData(bank);
  FollowSendData(high);
  FollowSendData(low);
  FollowSendData(0x00);
}

}  // namespace

bool SpiBlankCheck(uint8_t bank, uint8_t high, uint8_t low) {
  StartFastRead(bank, high, low);
  const uint32_t bankStart = uint32_t{bank} * BankSize;
  // Only the bytes before the image end are read in the bank that holds it.
  for (uint32_t offset = 0; offset < BankSize && bankStart + offset != gFlashRun.ImageSize; ++offset) {
    if (FollowReadByte() != 0xFF) {
      SpiWaitReady();
      return false;
    }
  }
  SpiWaitReady();
  // Bytes read from a channel that stopped answering prove nothing.
  return !RunTimedOut();
}

bool SpiVerifyBank(uint8_t bank, uint8_t high, uint8_t low) {
  StartFastRead(bank, high, low);
  std::fputs("Verify...        : ", stdout);
  for (uint32_t offset = 0; offset < BankSize; ++offset) {
    const uint8_t read = FollowReadByte();
    gFlashRun.RomChecksum += read;
    if (read != gFlashRun.FlashImage[offset / HalfSize][offset % HalfSize] || RunTimedOut()) {
      SpiWaitReady();
      std::fputs(" -- Verify Fail. \n", stdout);
      return false;
    }
    PrintProgressMark(offset);
  }
  SpiWaitReady();
  if (RunTimedOut()) {
    std::fputs(" -- Verify Fail. \n", stdout);
    return false;
  }
  std::fputs(" -- Verify OK. \n", stdout);
  return true;
}

bool SpiReadBank(uint8_t bank, uint8_t* out) {
  StartFastRead(bank, 0, 0);
  for (uint32_t offset = 0; offset < BankSize; ++offset) out[offset] = FollowReadByte();
  SpiWaitReady();
  return !RunTimedOut();
}

bool SpiReadChecksum(uint8_t bank, uint8_t high, uint8_t low) {
  StartFastRead(bank, high, low);
  for (uint32_t offset = 0; offset < BankSize; ++offset) gFlashRun.RomChecksum += FollowReadByte();
  SpiWaitReady();
  return true;
}
