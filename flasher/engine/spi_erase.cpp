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

}  // namespace

void SpiEraseBank(uint8_t bank, uint8_t high, uint8_t low) {
  if (gSpiFlash.FlashId[0] == JedecMakerNone) {
    // Every sector of the bank, so the bytes past the image end read 0xFF too.
    for (int i = 0; i < kSectorsPerBank; ++i) {
      EraseOne(SpiOpErase1K, bank, static_cast<uint8_t>(high + kSectorStep * i), low);
    }
  } else if (gSpiFlash.LegacySst == 1) {
    EraseOne(SpiOpErase32K, bank, high, low);
    EraseOne(SpiOpErase32K, bank, static_cast<uint8_t>(high + kSecondHalf), low);
  } else {
    EraseOne(SpiOpEraseBlock, bank, high, low);
    EraseOne(SpiOpEraseBlock, bank, static_cast<uint8_t>(high + kSecondHalf), low);
    if (gSpiFlash.LegacyOther == 1) EraseOne(SpiOpEraseBlock, bank, static_cast<uint8_t>(high + kSecondHalf), low);
  }
}
