// The four ways of programming a bank from FlashImage. Each stops once ProgrammedBytes
// reaches ImageSize before a byte is sent.
#include <cstdio>

#include "flasher/engine/console_progress.h"
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/spi_flash_ops.h"
#include "protocol/spi_nor.h"

namespace {

constexpr int kPagesPerBank = 256;
constexpr int kPageSize = 256;
constexpr int kSmallPageSize = 32;
constexpr int kSmallPagesPerPage = kPageSize / kSmallPageSize;

bool ImageDone() { return gFlashRun.ProgrammedBytes == gFlashRun.ImageSize; }

uint8_t BankByte(uint32_t offset) { return gFlashRun.FlashImage[offset / HalfSize][offset % HalfSize]; }

void StartProgram(uint8_t opcode, uint8_t bank, uint8_t high, uint8_t low) {
  FollowStart();
  FollowSendCommand(opcode);
  FollowSendData(bank);
  FollowSendData(high);
  FollowSendData(low);
}

}  // namespace

void SpiProgramPages(uint8_t bank, uint8_t high, uint8_t low) {
  for (int page = 0; page < kPagesPerBank && !ImageDone(); ++page) {
    SpiWriteEnable();
    StartProgram(SpiOpPageProgram, bank, static_cast<uint8_t>(high + page), low);
    for (int k = 0; k < kPageSize && !ImageDone(); ++k) {
      FollowSendData(BankByte(page * kPageSize + k));
      ++gFlashRun.ProgrammedBytes;
    }
    // Its FollowStart ends the page's transaction; then it waits for the write.
    SpiWaitReady();
  }
  SpiWriteDisable();
}

void SpiProgramSmallPages(uint8_t bank, uint8_t high, uint8_t low) {
  for (int page = 0; page < kPagesPerBank && !ImageDone(); ++page) {
    for (int chunk = 0; chunk < kSmallPagesPerPage && !ImageDone(); ++chunk) {
      // Its leading wait ends the previous chunk's transaction and waits for it.
      SpiWriteEnable();
      StartProgram(SpiOpPageProgram, bank, static_cast<uint8_t>(high + page),
                   static_cast<uint8_t>(low + kSmallPageSize * chunk));
      for (int k = 0; k < kSmallPageSize && !ImageDone(); ++k) {
        FollowSendData(BankByte(page * kPageSize + chunk * kSmallPageSize + k));
        ++gFlashRun.ProgrammedBytes;
      }
    }
    SpiWaitReady();
  }
  SpiWriteDisable();
}

void SpiProgramAaiByte(uint8_t bank, uint8_t high, uint8_t low) {
  SpiWriteEnable();
  StartProgram(SpiOpAaiByte, bank, high, low);
  for (uint32_t offset = 0; offset < BankSize && !ImageDone(); ++offset) {
    FollowSendData(BankByte(offset));
    SpiWaitReady();
    FollowStart();
    FollowSendCommand(SpiOpAaiByte);
    ++gFlashRun.ProgrammedBytes;
    PrintProgressMark(offset);
  }
  // Its first FollowStart ends the trailing 0xAF, which carries no data.
  SpiWriteDisable();
  SpiWaitReady();
}

void SpiProgramAaiWord(uint8_t bank, uint8_t high, uint8_t low) {
  SpiWriteEnable();
  StartProgram(SpiOpAaiWord, bank, high, low);
  int bytesInPair = 0;
  // The count advances per complete pair and the stop test is for equality, so with an
  // odd image size the last byte is paired with the 0xFF after it and the rest of the
  // bank is programmed with the fill.
  for (uint32_t offset = 0; offset < BankSize && !ImageDone(); ++offset) {
    FollowSendData(BankByte(offset));
    if (++bytesInPair == 2) {
      bytesInPair = 0;
      SpiWaitReady();
      FollowStart();
      FollowSendCommand(SpiOpAaiWord);
      gFlashRun.ProgrammedBytes += 2;
    }
  }
  SpiWriteDisable();
  SpiWaitReady();
}

void SpiProgramBank(SpiProgramKind kind, uint8_t bank, uint8_t high, uint8_t low) {
  switch (kind) {
    case SpiProgramKind::Pages:
      return SpiProgramPages(bank, high, low);
    case SpiProgramKind::SmallPages:
      return SpiProgramSmallPages(bank, high, low);
    case SpiProgramKind::AaiByte:
      return SpiProgramAaiByte(bank, high, low);
    case SpiProgramKind::AaiWord:
      return SpiProgramAaiWord(bank, high, low);
  }
}
