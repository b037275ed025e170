/*
 * Checks how SelectImage turns the board and model codes in the BIOS area into an image name and
 * target version. The input and the results share the global gModelChoice, and the firmware
 * version comes through a function pointer in gFlashDll, which the fixture points at a fake. Tests
 * that try several inputs call SetUp again before each one, so that no result or call count
 * carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "launcher/flash_dll.h"
#include "launcher/select_image.h"
#include "tests/unit/launcher/expected_model_rows.h"

namespace {

// Stands in for flash.dll's GetEcFirmwareVersion: answers with a chosen version, or
// leaves the integer alone, and records how it was called.
struct FakeEcVersion {
  bool answers = true;
  int32_t version = 0;
  int calls = 0;
  // Starts at a value the selection should not pass, so a call that never happened is not mistaken
  // for one that passed zero.
  int32_t valueAtCall = -1;
};
FakeEcVersion gFake;

int32_t FakeGetEcFirmwareVersion(int32_t* version) {
  ++gFake.calls;
  // Taken before the answer overwrites it, since the same integer carries the value in and out.
  gFake.valueAtCall = *version;
  if (gFake.answers) *version = gFake.version;
  // The return value is the same whether or not a version was stored, so a silent library shows
  // only in the integer staying as it was.
  return 1;
}

class SelectImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gModelChoice = {};
    gFlashDll = {};
    gFlashDll.GetEcFirmwareVersion = FakeGetEcFirmwareVersion;
    gFake = {};
  }

  void Identify(const char* board, const char* model) {
    // Copies exactly the code's bytes without a terminator, so neither code spills into the bytes
    // after it.
    std::memcpy(gModelChoice.BiosInfo.data() + BoardCodeOffset, board, BiosCodeLength);
    std::memcpy(gModelChoice.BiosInfo.data() + ModelCodeOffset, model, BiosCodeLength);
  }

  static std::string ImageName() { return std::string(gModelChoice.ImageName.data()); }
};

// Every row whose image does not depend on the EC firmware.
std::vector<ExpectedModelRow> FixedRows() {
  std::vector<ExpectedModelRow> rows;
  std::copy_if(kExpectedModelRows.begin(), kExpectedModelRows.end(), std::back_inserter(rows),
               [](const ExpectedModelRow& row) { return row.image != nullptr; });
  return rows;
}
// Built during static initialisation. The expected rows are defined earlier in this translation
// unit, through the include, and so are already filled.
const std::vector<ExpectedModelRow> kFixedPairs = FixedRows();

TEST_F(SelectImageTest, EveryFixedPairGivesItsImageAndTargetVersionWithoutAskingTheEcFirmware) {
  for (const ExpectedModelRow& pair : kFixedPairs) {
    SetUp();
    Identify(pair.board, pair.model);
    EXPECT_TRUE(SelectImage()) << pair.board << "/" << pair.model;
    EXPECT_EQ(ImageName(), pair.image) << pair.board << "/" << pair.model;
    EXPECT_STREQ(gModelChoice.TargetVersion, pair.targetVersion) << pair.board << "/" << pair.model;
    EXPECT_EQ(gFake.calls, 0) << pair.board << "/" << pair.model;
  }
}

// A model code listed under one board code is no update under the other.
TEST_F(SelectImageTest, OnlyTheListedPairsOfBoardAndModelMatch) {
  // Tries every listed model under both boards and skips the real pairs. KR2K, for example, is
  // listed only under 3D42, so 3D52/KR2K must give no image.
  for (const char* board : {"3D42", "3D52"}) {
    for (const ExpectedModelRow& row : kExpectedModelRows) {
      const std::string model = row.model;
      const bool listed = std::any_of(
          kExpectedModelRows.begin(), kExpectedModelRows.end(),
          [&](const ExpectedModelRow& pair) { return board == std::string(pair.board) && model == pair.model; });
      if (listed) continue;
      SetUp();
      Identify(board, model.c_str());
      EXPECT_FALSE(SelectImage()) << board << "/" << model;
      EXPECT_EQ(ImageName(), "") << board << "/" << model;
      EXPECT_EQ(gFake.calls, 0) << board << "/" << model;
    }
  }
}

TEST_F(SelectImageTest, TheVersionDependentModelAsksTheEcFirmwareOnceFromZero) {
  struct Case {
    bool answers;
    int32_t version;
    const char* image;  // nullptr: no update
  };
  // Version 1609 lies between the two listed ones and still gets nothing, so the match is exact,
  // not nearest. In the last case the fake stores nothing and the zero passed in matches no entry.
  const Case cases[] = {
      {true, 1610, "R341"}, {true, 1608, "R528"}, {true, 1609, nullptr}, {true, -1, nullptr}, {false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SetUp();
    gFake.answers = c.answers;
    gFake.version = c.version;
    Identify("3D42", "KR2K");
    EXPECT_EQ(SelectImage(), c.image != nullptr) << c.version;
    EXPECT_EQ(ImageName(), c.image != nullptr ? c.image : "") << c.version;
    EXPECT_EQ(gModelChoice.TargetVersion, nullptr) << "the row names no target version";
    EXPECT_EQ(gFake.calls, 1) << c.version;
    EXPECT_EQ(gFake.valueAtCall, 0) << c.version;
  }
}

TEST_F(SelectImageTest, CodesAreFourExactBytesAtTheirOwnOffsets) {
  // Only the two codes matter in these rows; every one of them must leave the image name empty.
  const ExpectedModelRow misses[] = {
      {"KR2R", "3D52", nullptr, nullptr},  // swapped
      {"3D52", "kr2r", nullptr, nullptr},  // lower case
      {"3d52", "KR2R", nullptr, nullptr},
      {"3D52", "KR2 ", nullptr, nullptr},
      {"\0\0\0\0", "\0\0\0\0", nullptr, nullptr},  // an area the library left empty
  };
  for (const ExpectedModelRow& miss : misses) {
    SetUp();
    Identify(miss.board, miss.model);
    EXPECT_FALSE(SelectImage()) << miss.board << "/" << miss.model;
    EXPECT_EQ(ImageName(), "");
  }
}

TEST_F(SelectImageTest, BytesOutsideTheTwoCodesDoNotMatter) {
  // The fill goes in before the codes and surrounds them. The value '3' is also the first byte of
  // the board code, so a search that slid along the area could be misled by it.
  for (uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{'3'}}) {
    SetUp();
    gModelChoice.BiosInfo.fill(fill);
    Identify("3D52", "KR2R");
    EXPECT_TRUE(SelectImage()) << int{fill};
    EXPECT_EQ(ImageName(), "R341");
  }
  // A matching pair elsewhere in the area is not read.
  SetUp();
  // SetUp has cleared the area, so these two copies are the only codes in it, and neither lies
  // where SelectImage looks.
  std::memcpy(gModelChoice.BiosInfo.data(), "3D52KR2R", 8);
  std::memcpy(gModelChoice.BiosInfo.data() + 12, "3D52KR2R", 8);
  EXPECT_FALSE(SelectImage());
}

}  // namespace
