// Status polls and the write-enable and protection commands built on them.
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/run_failure.h"
#include "flasher/engine/spi_flash_ops.h"
#include "flasher/engine/timed_status_poll.h"
#include "protocol/spi_nor.h"

SpiFlashIdentity gSpiFlash;

namespace {

enum class CloseTransaction { Yes, No };

// One transaction: opcode 0x05, then the repeated status byte until `done` holds.
template <typename Done>
void PollStatus(Done done, CloseTransaction close) {
  FollowStart();
  FollowSendCommand(SpiOpReadStatus);
  const int32_t start = ProcessClockMs();
  for (;;) {
    const int32_t now = ProcessClockMs();
    if (done(FollowReadByte())) break;
    // Once the scope has timed out one read is all: a busy flash is not waited for a second
    // time, and a channel that stopped answering has nothing more to give.
    if (RunTimedOut()) break;
    if (now - start >= static_cast<int32_t>(SpiStatusPollLimitMs)) {
      RecordTimeout(RunTimeout::FlashStaysBusy);
      break;
    }
  }
  if (close == CloseTransaction::Yes) FollowEnd();
}

void WriteStatusRegister(uint8_t value) {
  SpiWaitReady();
  FollowStart();
  FollowSendCommand(SpiOpWriteEnable);
  PollStatus([](uint8_t status) { return (status & SpiStatusWriteEnabled) != 0; }, CloseTransaction::No);
  if (gSpiFlash.Chip.statusWriteEnable) {
    FollowStart();
    FollowSendCommand(SpiOpEnableStatusWrite);
  }
  FollowStart();
  FollowSendCommand(SpiOpWriteStatus);
  FollowSendData(value);
  SpiWaitReady();
}

}  // namespace

void SpiWaitReady() {
  PollStatus([](uint8_t status) { return (status & SpiStatusBusy) == 0; }, CloseTransaction::Yes);
}

void SpiWriteEnable() {
  SpiWaitReady();
  FollowStart();
  FollowSendCommand(SpiOpWriteEnable);
  if (gSpiFlash.Chip.statusWriteEnable) {
    FollowStart();
    FollowSendCommand(SpiOpEnableStatusWrite);
  }
  PollStatus([](uint8_t status) { return (status & (SpiStatusBusy | SpiStatusWriteEnabled)) == SpiStatusWriteEnabled; },
             CloseTransaction::Yes);
}

void SpiWriteDisable() {
  SpiWaitReady();
  FollowStart();
  FollowSendCommand(SpiOpWriteDisable);
  PollStatus([](uint8_t status) { return (status & SpiStatusWriteEnabled) == 0; }, CloseTransaction::Yes);
}

void SpiUnprotect() { WriteStatusRegister(0x00); }

void SpiProtect() { WriteStatusRegister(SpiStatusProtectAll); }
