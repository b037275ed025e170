#include "sim/chip_models.h"

#include <cstddef>

namespace sim {
namespace {

// clang-format off
constexpr ChipTraits kChips[] = {
  // model                        name                   JEDEC answer              0xAB answer   1K     32K    64K    page AAI            EWSR
  //   busy us:                   1K erase, 32K erase, 64K erase, page program, AAI step, status write
  {ChipModel::JedecFF,           "jedec-ff",            {0xFF, 0x26, 0x41, 0xFF}, {0x41, 0x41}, true,  false, false, 0,   AaiKind::Word, false,
                                 {25000,    0,         0,         0,            10,       10000}},
  // SST's SuperFlash erases a block in milliseconds, not hundreds of them.
  {ChipModel::SstJedec,          "sst-jedec",           {0xBF, 0x25, 0x8E, 0xBF}, {0xBF, 0x8E}, false, false, true,  0,   AaiKind::Word, true,
                                 {0,        0,         18000,     0,            7,        10000}},
  {ChipModel::SstLegacy,         "sst-legacy",          {0x00, 0x00, 0x00, 0x00}, {0xBF, 0x48}, false, true,  false, 0,   AaiKind::Byte, true,
                                 {0,        18000,     0,         0,            14,       10000}},
  {ChipModel::LegacyOther,       "legacy-other",        {0x00, 0x00, 0x00, 0x00}, {0x9D, 0x7C}, false, false, true,  256, AaiKind::None, false,
                                 {0,        0,         500000,    1500,         0,        10000}},
  {ChipModel::MacronixSmallPage, "macronix-small-page", {0xC2, 0x20, 0x10, 0xC2}, {0x05, 0x05}, false, false, true,  32,  AaiKind::None, false,
                                 {0,        0,         700000,    600,          0,        10000}},
  {ChipModel::MacronixPage,      "macronix-page",       {0xC2, 0x20, 0x14, 0xC2}, {0x13, 0x13}, false, false, true,  256, AaiKind::None, false,
                                 {0,        0,         700000,    1400,         0,        10000}},
  {ChipModel::GenericJedec,      "generic-jedec",       {0xEF, 0x30, 0x14, 0x00}, {0x13, 0x13}, false, false, true,  256, AaiKind::None, false,
                                 {0,        0,         200000,    1000,         0,        10000}},
};
// clang-format on

constexpr size_t kChipCount = sizeof kChips / sizeof kChips[0];

constexpr bool RowsInEnumOrder() {
  for (size_t i = 0; i < kChipCount; ++i) {
    if (static_cast<size_t>(kChips[i].model) != i) return false;
  }
  return true;
}
// TraitsOf indexes the table by the enum: one row per model, in declaration order.
static_assert(RowsInEnumOrder(), "chip rows out of enum order");
static_assert(kChipCount == static_cast<size_t>(ChipModel::GenericJedec) + 1, "a chip model has no row");

}  // namespace

const ChipTraits& TraitsOf(ChipModel model) { return kChips[static_cast<size_t>(model)]; }

const char* ChipModelName(ChipModel model) { return TraitsOf(model).name; }

bool ParseChipModel(const std::string& name, ChipModel* model) {
  for (const ChipTraits& traits : kChips) {
    if (name == traits.name) {
      *model = traits.model;
      return true;
    }
  }
  return false;
}

std::vector<ChipModel> AllChipModels() {
  std::vector<ChipModel> models;
  for (const ChipTraits& traits : kChips) models.push_back(traits.model);
  return models;
}

}  // namespace sim
