// Erase of one 64 KB bank in the way the chip class allows.
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/spi_flash_ops.h"
#include "protocol/spi_nor.h"

namespace {

constexpr int kSectorsPerBank = 64;  // 1 KB sectors
constexpr uint8_t kSectorStep = 4;   // 1 KB in the high address byte
constexpr uint8_t kSecondHalf = 0x80;

void EraseOne(uint8_t opcode, uint8_t bank, uint8_t high, uint8_t low) {
  SpiWriteEnable();
  FollowStart();
  FollowSendCommand(opcode);
  FollowSendData(bank);
  FollowSendData(high);
  FollowSendData(low);
  FollowEnd();
  SpiWaitReady();
}

// Both halves with one opcode; some chips need the second half erased once more.
void EraseHalves(uint8_t opcode, uint8_t bank, uint8_t high, uint8_t low, bool secondHalfAgain) {
  const auto secondHalf = static_cast<uint8_t>(high + kSecondHalf);
  EraseOne(opcode, bank, high, low);
  EraseOne(opcode, bank, secondHalf, low);
  if (secondHalfAgain) EraseOne(opcode, bank, secondHalf, low);
}

}  // namespace

void SpiEraseBank(uint8_t bank, uint8_t high, uint8_t low) {
  switch (gSpiFlash.Chip.erase) {
    case SpiErasePlan::Sectors1K:
      // Every sector of the bank, so the bytes past the image end read 0xFF too.
      for (int i = 0; i < kSectorsPerBank; ++i) {
        EraseOne(SpiOpErase1K, bank, static_cast<uint8_t>(high + kSectorStep * i), low);
      }
      return;
    case SpiErasePlan::Halves32K:
      return EraseHalves(SpiOpErase32K, bank, high, low, false);
    case SpiErasePlan::Blocks:
      return EraseHalves(SpiOpEraseBlock, bank, high, low, false);
    case SpiErasePlan::BlocksSecondHalfTwice:
      return EraseHalves(SpiOpEraseBlock, bank, high, low, true);
  }
}
