// The sizes identification reads from a chip's answer: only codes known for its maker and
// memory type, and what the simulated parts answer agrees with their flash.
#include <gtest/gtest.h>

#include <optional>

#include "engine_fixture.h"
#include "flasher/engine/chip_capacity.h"
#include "flasher/engine/spi_flash_ops.h"
#include "sim/notebook.h"

namespace enginetest {
namespace {

constexpr uint64_t KB = 1024;
constexpr uint64_t MB = 1024 * KB;

TEST(ChipCapacityTest, KnownCodesGiveTheirSizeAndOthersNone) {
  struct Case {
    const char* name;
    uint8_t id[3];
    std::optional<uint64_t> bytes;
  };
  const Case cases[] = {
      {"Spansion S25FL032P: 0x15 is 4 MB", {0x01, 0x02, 0x15}, 4 * MB},
      {"Spansion S25FL064P", {0x01, 0x02, 0x16}, 8 * MB},
      {"Spansion S25FL016A", {0x01, 0x02, 0x14}, 2 * MB},
      {"Spansion S25FL128P", {0x01, 0x20, 0x18}, 16 * MB},
      {"Spansion, a code not listed", {0x01, 0x02, 0x19}, std::nullopt},
      {"Macronix 64 KB small-page part", {0xC2, 0x20, 0x10}, 64 * KB},
      {"Macronix 32 MB", {0xC2, 0x20, 0x19}, 32 * MB},
      {"Macronix, another memory type", {0xC2, 0x25, 0x15}, std::nullopt},
      {"Winbond W25X80", {0xEF, 0x30, 0x14}, 1 * MB},
      {"Winbond W25Q128", {0xEF, 0x40, 0x18}, 16 * MB},
      {"Winbond, under its smallest code", {0xEF, 0x40, 0x12}, std::nullopt},
      {"GigaDevice GD25Q16", {0xC8, 0x40, 0x15}, 2 * MB},
      {"SST25VF080B", {0xBF, 0x25, 0x8E}, 1 * MB},
      {"SST25VF016B", {0xBF, 0x25, 0x41}, 2 * MB},
      {"SST25VF064C", {0xBF, 0x25, 0x4B}, 8 * MB},
      {"SST, a power-of-two code is not its own", {0xBF, 0x25, 0x15}, std::nullopt},
      {"a maker not listed", {0x9D, 0x40, 0x15}, std::nullopt},
      {"no maker code", {0xFF, 0x26, 0x41}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JedecCapacityBytes(c.id[0], c.id[1], c.id[2]), c.bytes) << c.name;
  }
}

class SimulatedChipCapacityTest : public EngineTest {};

// A simulated part with a maker code states its flash's size, in the sizes it is made in
// (the small-page part in 64 KB alone), so the capacity check refuses exactly the images
// that would wrap.
TEST_F(SimulatedChipCapacityTest, IdentificationReadsTheSizeOfTheFlash) {
  for (const sim::ChipModel model : sim::AllChipModels()) {
    const bool smallPage = model == sim::ChipModel::MacronixSmallPage;
    // No maker code, or the legacy answer only.
    const bool noSize = model == sim::ChipModel::JedecFF || model == sim::ChipModel::SstLegacy ||
                        model == sim::ChipModel::LegacyOther;
    for (const uint32_t size : {64u << 10, 256u << 10, 1u << 20, 2u << 20, 8u << 20}) {
      if (smallPage != (size == 64u << 10)) continue;
      sim::NotebookConfig config;
      config.chip = model;
      config.flashSize = size;
      config.instantFlash = true;
      Boot(config);
      EnterFlashModeQuietly();
      gSpiFlash = SpiFlashIdentity{};
      SpiIdentify();
      const std::optional<uint64_t> stated = noSize ? std::nullopt : std::optional<uint64_t>(size);
      EXPECT_EQ(gSpiFlash.CapacityBytes, stated) << sim::ChipModelName(model) << ", flash of " << size;
    }
  }
}

}  // namespace
}  // namespace enginetest
