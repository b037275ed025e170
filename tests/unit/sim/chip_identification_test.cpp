// The identification answers by which the flasher tells the chip classes apart.
#include <gtest/gtest.h>

#include <string>

#include "notebook_fixture.h"

namespace simtest {
namespace {

using sim::ChipModel;

// What the flasher's choice of erase and program rests on.
struct IdCase {
  ChipModel model;
  uint8_t jedecManufacturer;  // JEDEC byte 0
  int jedecCapacity;          // JEDEC byte 2 where it decides the class, else -1
  int legacyManufacturer;     // 0xAB byte 0 where the JEDEC answer is 0, else -1
};

const IdCase kIdCases[] = {
    {ChipModel::JedecFF, 0xFF, -1, -1},
    {ChipModel::SstJedec, 0xBF, -1, -1},
    {ChipModel::SstLegacy, 0x00, -1, 0xBF},
    {ChipModel::LegacyOther, 0x00, -1, 0x9D},
    {ChipModel::MacronixSmallPage, 0xC2, 0x10, -1},
    {ChipModel::MacronixPage, 0xC2, 0x14, -1},
    {ChipModel::GenericJedec, 0xEF, -1, -1},
};

class ChipIdentificationTest : public NotebookTest {};

TEST_F(ChipIdentificationTest, EachModelAnswersAsItsClass) {
  for (const IdCase& c : kIdCases) {
    SCOPED_TRACE(sim::ChipModelName(c.model));
    sim::NotebookConfig config;
    config.chip = c.model;
    Boot(config);

    // Four bytes, and the chip goes on repeating them.
    const std::vector<uint8_t> jedec = host().Command(0x9F, {}, 8);
    EXPECT_EQ(jedec[0], c.jedecManufacturer);
    if (c.jedecCapacity >= 0) {
      EXPECT_EQ(jedec[2], c.jedecCapacity);
    }
    EXPECT_EQ(std::vector<uint8_t>(jedec.begin(), jedec.begin() + 4), std::vector<uint8_t>(jedec.begin() + 4, jedec.end()));
    if (c.jedecManufacturer == 0x00) {
      EXPECT_EQ(jedec, std::vector<uint8_t>(8, 0x00));
    }

    // Three dummy bytes, then the legacy id over and over.
    const std::vector<uint8_t> legacy = host().Command(0xAB, {0, 0, 0}, 4);
    if (c.legacyManufacturer >= 0) {
      EXPECT_EQ(legacy[0], c.legacyManufacturer);
    }
    EXPECT_EQ(legacy[0], legacy[2]);
    EXPECT_EQ(legacy[1], legacy[3]);
    EXPECT_TRUE(notebook().Violations().empty());
  }
}

TEST_F(ChipIdentificationTest, LegacyIdBeforeItsDummyBytesIsNotAnswered) {
  Boot();
  EXPECT_EQ(host().Command(0xAB, {0}, 2), std::vector<uint8_t>({0xFF, 0xFF}));
}

TEST(ChipModelNames, EveryModelRoundTripsThroughItsName) {
  for (ChipModel model : sim::AllChipModels()) {
    ChipModel parsed = ChipModel::JedecFF;
    ASSERT_TRUE(sim::ParseChipModel(sim::ChipModelName(model), &parsed)) << sim::ChipModelName(model);
    EXPECT_EQ(parsed, model);
  }
  EXPECT_EQ(sim::AllChipModels().size(), std::size(kIdCases));
  ChipModel untouched = ChipModel::MacronixPage;
  EXPECT_FALSE(sim::ParseChipModel("sst", &untouched));
  EXPECT_EQ(untouched, ChipModel::MacronixPage);
}

}  // namespace
}  // namespace simtest
