#pragma once
// SPI NOR flash commands, each built from the follow-mode transfers of the EC channel.
// Addresses are three bytes: bank (address bits 23-16), high, low.
#include <cstdint>

#include "flasher/engine/spi_chip_class.h"

struct SpiFlashState {
  uint8_t FlashId[4] = {};  // JEDEC: maker, memory type, capacity, next byte
  uint8_t LegacySst = 0;    // written only by the legacy identification
  uint8_t LegacyOther = 0;
  // Chosen by each identification; the ROM checksum tool works without one, on the class
  // of what FlashId and the flags hold then.
  SpiChipClass Chip = SpiChooseChipClass(FlashId, LegacySst, LegacyOther);
  // Set when a status poll ran out: the flash stays busy while the EC still answers.
  // Later polls then give up after one read, so the run can still end flash mode.
  bool StatusPollTimedOut = false;
};
extern SpiFlashState gSpiFlash;

// A 64 KB block erase can take a few seconds on slow parts; ten is well beyond any.
constexpr uint32_t SpiStatusPollLimitMs = 10000;

// SPI opcodes as sent.
constexpr uint8_t SpiOpJedecId = 0x9F;
constexpr uint8_t SpiOpLegacyId = 0xAB;
constexpr uint8_t SpiOpReadStatus = 0x05;
constexpr uint8_t SpiOpWriteEnable = 0x06;
constexpr uint8_t SpiOpWriteDisable = 0x04;
constexpr uint8_t SpiOpEnableStatusWrite = 0x50;
constexpr uint8_t SpiOpWriteStatus = 0x01;
constexpr uint8_t SpiOpErase1K = 0xD7;
constexpr uint8_t SpiOpErase32K = 0x52;
constexpr uint8_t SpiOpEraseBlock = 0xD8;
constexpr uint8_t SpiOpPageProgram = 0x02;
constexpr uint8_t SpiOpAaiByte = 0xAF;
constexpr uint8_t SpiOpAaiWord = 0xAD;
constexpr uint8_t SpiOpFastRead = 0x0B;

constexpr uint8_t SpiStatusBusy = 0x01;
constexpr uint8_t SpiStatusWriteEnabled = 0x02;
constexpr uint8_t SpiStatusProtectAll = 0x0C;

constexpr uint8_t JedecMakerNone = 0xFF;
constexpr uint8_t JedecMakerSst = 0xBF;
constexpr uint8_t JedecMakerMacronix = 0xC2;
constexpr uint8_t MacronixSmallPageCapacity = 0x10;

// True when a channel or status-poll time-out happened since the last reset.
bool SpiTimedOut();

void SpiWaitReady();
void SpiWriteEnable();
void SpiWriteDisable();
void SpiUnprotect();
void SpiProtect();

void SpiIdentify();
void SpiIdentifyLegacy();

void SpiEraseBank(uint8_t bank, uint8_t high, uint8_t low);
bool SpiBlankCheck(uint8_t bank, uint8_t high, uint8_t low);

void SpiProgramPages(uint8_t bank, uint8_t high, uint8_t low);
void SpiProgramSmallPages(uint8_t bank, uint8_t high, uint8_t low);
void SpiProgramAaiByte(uint8_t bank, uint8_t high, uint8_t low);
void SpiProgramAaiWord(uint8_t bank, uint8_t high, uint8_t low);

bool SpiVerifyBank(uint8_t bank, uint8_t high, uint8_t low);
bool SpiReadChecksum(uint8_t bank, uint8_t high, uint8_t low);

void SpiProgramBank(SpiProgramKind kind, uint8_t bank, uint8_t high, uint8_t low);
