#pragma once
// SPI NOR flash commands, each built from the follow-mode transfers of the EC channel.
// Addresses are three bytes: bank (address bits 23-16), high, low.
#include <cstdint>
#include <optional>

#include "flasher/engine/spi_chip_class.h"

struct SpiFlashState {
  uint8_t FlashId[4] = {};  // JEDEC: maker, memory type, capacity, next byte
  uint8_t LegacySst = 0;    // written only by the legacy identification
  uint8_t LegacyOther = 0;
  // Chosen by each identification; the ROM checksum tool works without one, on the class
  // of what FlashId and the flags hold then.
  SpiChipClass Chip = SpiChooseChipClass(FlashId, LegacySst, LegacyOther);
  // The chip's size in bytes when the last identification gave one: a JEDEC answer whose
  // third byte is a power-of-two capacity code. Nothing for the legacy answers and other codes.
  std::optional<uint64_t> CapacityBytes;
  // Set when a status poll ran out: the flash stays busy while the EC still answers.
  // Later polls then give up after one read, so the run can still end flash mode.
  bool StatusPollTimedOut = false;
};
extern SpiFlashState gSpiFlash;

// A 64 KB block erase can take a few seconds on slow parts; ten is well beyond any.
constexpr uint32_t SpiStatusPollLimitMs = 10000;

// JEDEC identification bytes that choose the erase and program operations.
constexpr uint8_t JedecMakerNone = 0xFF;
constexpr uint8_t JedecMakerSst = 0xBF;
constexpr uint8_t JedecMakerMacronix = 0xC2;
constexpr uint8_t MacronixSmallPageCapacity = 0x10;
// The power-of-two capacity codes of a JEDEC answer: 0x10 is 64 KB, each next code doubles.
constexpr uint8_t JedecCapacity64K = 0x10;
constexpr uint8_t JedecCapacityLargest = 0x1F;

// True when a channel or status-poll time-out happened since the last reset.
bool SpiTimedOut();

void SpiWaitReady();
void SpiWriteEnable();
void SpiWriteDisable();
void SpiUnprotect();
void SpiProtect();

void SpiIdentify();
// The size a JEDEC capacity code (the answer's third byte) stands for: 2 to the power of
// the code, for the codes 0x10 (64 KB) to 0x1F; nothing for other codes.
std::optional<uint64_t> JedecCapacityBytes(uint8_t code);
void SpiIdentifyLegacy();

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
