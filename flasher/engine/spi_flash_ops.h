#pragma once
// SPI NOR flash commands, each built from the follow-mode transfers of the EC channel.
// Addresses are three bytes: bank (address bits 23-16), high, low.
#include <cstdint>
#include <optional>

#include "flasher/engine/spi_chip_class.h"

// What identification learnt of the chip. Every operation reads it; only SpiIdentify writes
// it, and always whole, so the class and the capacity belong to the bytes beside them.
struct SpiFlashIdentity {
  uint8_t FlashId[4] = {};  // JEDEC: maker, memory type, capacity, next byte
  uint8_t LegacySst = 0;    // set only by a legacy answer, kept by a JEDEC one
  uint8_t LegacyOther = 0;
  // The ROM checksum tool works without an identification, on the class of what FlashId
  // and the flags hold then.
  SpiChipClass Chip = SpiChooseChipClass(FlashId, LegacySst, LegacyOther);
  // The chip's size in bytes when its JEDEC answer is one whose density code is known
  // (chip_capacity.h). Nothing for the legacy answers and any other.
  std::optional<uint64_t> CapacityBytes;
};
extern SpiFlashIdentity gSpiFlash;

// A 64 KB block erase can take a few seconds on slow parts; ten is well beyond any. A poll
// that runs out records that the flash stays busy (run_failure.h); later polls of the run
// scope give up after one read, so the scope can still end flash mode.
constexpr uint32_t SpiStatusPollLimitMs = 10000;

// JEDEC identification bytes that choose the erase and program operations.
constexpr uint8_t JedecMakerNone = 0xFF;
constexpr uint8_t JedecMakerSst = 0xBF;
constexpr uint8_t JedecMakerMacronix = 0xC2;
constexpr uint8_t MacronixSmallPageCapacity = 0x10;

void SpiWaitReady();
void SpiWriteEnable();
void SpiWriteDisable();
void SpiUnprotect();
void SpiProtect();

void SpiIdentify();

void SpiEraseBank(uint8_t bank, uint8_t high, uint8_t low);
bool SpiBlankCheck(uint8_t bank, uint8_t high, uint8_t low);

void SpiProgramPages(uint8_t bank, uint8_t high, uint8_t low);
void SpiProgramSmallPages(uint8_t bank, uint8_t high, uint8_t low);
void SpiProgramAaiByte(uint8_t bank, uint8_t high, uint8_t low);
void SpiProgramAaiWord(uint8_t bank, uint8_t high, uint8_t low);

bool SpiVerifyBank(uint8_t bank, uint8_t high, uint8_t low);
bool SpiReadChecksum(uint8_t bank, uint8_t high, uint8_t low);
// Reads the 64 KB bank into out; false when a time-out left bytes the flash never sent.
bool SpiReadBank(uint8_t bank, uint8_t* out);

void SpiProgramBank(SpiProgramKind kind, uint8_t bank, uint8_t high, uint8_t low);
