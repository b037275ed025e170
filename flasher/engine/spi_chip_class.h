#pragma once
// What the flash chip's class decides: how a bank is programmed and erased, and whether
// its status writes need the 0x50 enable. Chosen once from the identification's answer.
#include <cstdint>

// The program operation of a class.
enum class SpiProgramKind { Pages, SmallPages, AaiByte, AaiWord };

// The erases that clear one 64 KB bank.
enum class SpiErasePlan {
  Sectors1K,              // 0xD7 on each of the 64 sectors, also those past the image end
  Halves32K,              // 0x52 on both halves
  Blocks,                 // 0xD8 on both halves
  BlocksSecondHalfTwice,  // 0xD8 on both halves, then on the second half again
};

struct SpiChipClass {
  SpiProgramKind program;
  SpiErasePlan erase;
  bool statusWriteEnable;  // 0x50 goes with every write enable and status write
};

// The class for the identification bytes and the legacy flags as they stand after it.
SpiChipClass SpiChooseChipClass(const uint8_t flashId[4], uint8_t legacySst, uint8_t legacyOther);
