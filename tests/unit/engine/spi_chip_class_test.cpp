// The chip-class table: which erase, program and status-write enable each identification
// gets, including flags left by an earlier legacy identification in the same process.
#include <gtest/gtest.h>

#include "flasher/engine/spi_chip_class.h"
#include "flasher/engine/spi_flash_ops.h"

namespace {

// Feeds SpiChooseChipClass fixed identification bytes and legacy flags, and compares the three
// choices it returns: how to program, how to erase, and whether a status write needs its own
// enable. No chip is booted, so each row stands alone and the flags can be set to mixtures that a
// single identification would not give.
struct ChipClassCase {
  const char* name;
  uint8_t id[4];
  uint8_t legacySst;
  uint8_t legacyOther;
  SpiProgramKind program;
  SpiErasePlan erase;
  bool statusWriteEnable;
};

using P = SpiProgramKind;
using E = SpiErasePlan;

// The rows show which input decides what. The legacy flags move the erase plan even for another
// maker: Macronix small pages after a legacy SST keep SmallPages but erase by Halves32K. A first
// byte of 0xFF overrides that flag and stays at Sectors1K. The status write enable goes with the
// 0xBF maker byte alone.
TEST(SpiChipClassTest, EachIdentificationGetsItsRow) {
  const ChipClassCase cases[] = {
      {"no maker code", {0xFF, 0x26, 0x41, 0xFF}, 0, 0, P::AaiWord, E::Sectors1K, false},
      {"no maker code after a legacy SST", {0xFF, 0x26, 0x41, 0xFF}, 1, 0, P::AaiWord, E::Sectors1K, false},
      {"SST by JEDEC", {0xBF, 0x25, 0x8E, 0xBF}, 0, 0, P::AaiWord, E::Blocks, true},
      {"SST by the legacy command", {0xBF, 0x48, 0xBF, 0x48}, 1, 0, P::AaiByte, E::Halves32K, true},
      {"SST by JEDEC after a legacy other", {0xBF, 0x25, 0x8E, 0xBF}, 0, 1, P::AaiWord, E::BlocksSecondHalfTwice,
       true},
      {"Macronix small pages", {0xC2, 0x20, 0x10, 0xC2}, 0, 0, P::SmallPages, E::Blocks, false},
      {"Macronix small pages after a legacy SST", {0xC2, 0x20, 0x10, 0xC2}, 1, 0, P::SmallPages, E::Halves32K, false},
      {"Macronix small pages by the legacy command", {0xC2, 0x20, 0x10, 0xC2}, 0, 1, P::SmallPages,
       E::BlocksSecondHalfTwice, false},
      {"Macronix pages", {0xC2, 0x20, 0x14, 0xC2}, 0, 0, P::Pages, E::Blocks, false},
      {"small-page capacity of another maker", {0xEF, 0x40, 0x10, 0x00}, 0, 0, P::Pages, E::Blocks, false},
      {"another maker by the legacy command", {0x9D, 0x7C, 0x9D, 0x7C}, 0, 1, P::Pages, E::BlocksSecondHalfTwice,
       false},
      {"another maker after a legacy SST", {0xEF, 0x30, 0x14, 0x00}, 1, 0, P::Pages, E::Halves32K, false},
      {"another maker by JEDEC", {0xEF, 0x30, 0x14, 0x00}, 0, 0, P::Pages, E::Blocks, false},
  };
  for (const ChipClassCase& c : cases) {
    // The name is printed with each failed check, since the rows share these lines.
    const SpiChipClass chip = SpiChooseChipClass(c.id, c.legacySst, c.legacyOther);
    EXPECT_EQ(chip.program, c.program) << c.name;
    EXPECT_EQ(chip.erase, c.erase) << c.name;
    EXPECT_EQ(chip.statusWriteEnable, c.statusWriteEnable) << c.name;
  }
}

// A default SpiFlashIdentity must already hold a usable class, because some callers act on the
// chip before SpiIdentify has run.
TEST(SpiChipClassTest, BeforeAnyIdentificationTheChipIsAnOrdinaryOne) {
  // The ROM checksum tool unprotects without identifying: no 0x50 then.
  const SpiChipClass chip = SpiFlashIdentity{}.Chip;
  EXPECT_EQ(chip.program, P::Pages);
  EXPECT_EQ(chip.erase, E::Blocks);
  EXPECT_FALSE(chip.statusWriteEnable);
}

}  // namespace
