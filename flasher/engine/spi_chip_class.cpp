#include "flasher/engine/spi_chip_class.h"

#include <algorithm>
#include <iterator>

#include "flasher/engine/spi_flash_ops.h"

namespace {

// What the last legacy (0xAB) identification in this process answered.
enum class Legacy { None, Sst, Other, Any };

constexpr int kAny = -1;

struct Row {
  int maker;     // JEDEC maker code or kAny
  int capacity;  // JEDEC capacity code or kAny
  Legacy legacy;
  SpiChipClass chip;
};

constexpr auto kPages = SpiProgramKind::Pages;
constexpr auto kSmallPages = SpiProgramKind::SmallPages;
constexpr auto kAaiByte = SpiProgramKind::AaiByte;
constexpr auto kAaiWord = SpiProgramKind::AaiWord;
constexpr auto kSectors = SpiErasePlan::Sectors1K;
constexpr auto kHalves = SpiErasePlan::Halves32K;
constexpr auto kBlocks = SpiErasePlan::Blocks;
constexpr auto kBlocksAgain = SpiErasePlan::BlocksSecondHalfTwice;
constexpr int kSmallPage = MacronixSmallPageCapacity;

// The first row that matches wins. A JEDEC identification leaves the legacy flags of an
// earlier one as they were, so a maker byte can meet a legacy answer that contradicts it;
// such rows keep the erase that the flags ask for.
constexpr Row kRows[] = {
    {JedecMakerNone, kAny, Legacy::Any, {kAaiWord, kSectors, false}},
    {JedecMakerSst, kAny, Legacy::Sst, {kAaiByte, kHalves, true}},
    {JedecMakerSst, kAny, Legacy::Other, {kAaiWord, kBlocksAgain, true}},
    {JedecMakerSst, kAny, Legacy::Any, {kAaiWord, kBlocks, true}},
    {JedecMakerMacronix, kSmallPage, Legacy::Sst, {kSmallPages, kHalves, false}},
    {JedecMakerMacronix, kSmallPage, Legacy::Other, {kSmallPages, kBlocksAgain, false}},
    {JedecMakerMacronix, kSmallPage, Legacy::Any, {kSmallPages, kBlocks, false}},
    {kAny, kAny, Legacy::Sst, {kPages, kHalves, false}},
    {kAny, kAny, Legacy::Other, {kPages, kBlocksAgain, false}},
    {kAny, kAny, Legacy::Any, {kPages, kBlocks, false}},
};
constexpr const Row& kLastRow = kRows[std::size(kRows) - 1];
static_assert(kLastRow.maker == kAny && kLastRow.capacity == kAny && kLastRow.legacy == Legacy::Any,
              "the last row takes every chip that no other row names");

Legacy LegacyOf(uint8_t legacySst, uint8_t legacyOther) {
  if (legacySst == 1) return Legacy::Sst;
  return legacyOther == 1 ? Legacy::Other : Legacy::None;
}

}  // namespace

SpiChipClass SpiChooseChipClass(const uint8_t flashId[4], uint8_t legacySst, uint8_t legacyOther) {
  const Legacy legacy = LegacyOf(legacySst, legacyOther);
  const auto matches = [&](const Row& row) {
    return (row.maker == kAny || row.maker == flashId[0]) && (row.capacity == kAny || row.capacity == flashId[2]) &&
           (row.legacy == Legacy::Any || row.legacy == legacy);
  };
  return std::find_if(std::begin(kRows), std::end(kRows), matches)->chip;
}
