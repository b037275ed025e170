// What the substitute flash.dll answers: the BIOS codes at bytes 4 to 11 of the caller's
// area and nowhere else, the EC firmware version, and nothing at all without a usable
// machine.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <string>

#include "sim/flash_dll_calls.h"
#include "sim/machine_environment.h"
#include "temp_dir.h"

namespace simtest {
namespace {

// Filling the area with a known byte makes a write outside the expected range visible when whole
// areas are compared.
constexpr uint8_t kPattern = 0xA5;
constexpr int32_t kUntouchedVersion = 1234;
using Area = std::array<uint8_t, 128>;  // the 96-byte area and a guard after it

Area PatternArea() {
  Area area;
  area.fill(kPattern);
  return area;
}

// The area with the given text written from byte 4 on.
Area AreaWith(const std::string& fromByte4) {
  // The text may be at most 124 characters long, since the array index is not checked.
  Area area = PatternArea();
  for (size_t i = 0; i < fromByte4.size(); ++i) area[4 + i] = static_cast<uint8_t>(fromByte4[i]);
  return area;
}

TEST(FlashDllBiosCodes, WrittenAtBytesFourToElevenWithinTheSize) {
  const sim::BiosIdentity bios{"3D42", "KR2K", std::nullopt};
  struct SizeCase {
    int32_t size;
    std::string written;  // from byte 4
  };
  // The size counts from byte 0, so 10 leaves room for bytes 4 to 9, the six characters "3D42KR",
  // and 6 for "3D". Sizes of 4 or less, negative ones included, leave no room, and 200 still
  // writes no more than the eight characters.
  const SizeCase cases[] = {
      {94, "3D42KR2K"}, {96, "3D42KR2K"}, {200, "3D42KR2K"}, {10, "3D42KR"},
      {6, "3D"},        {4, ""},          {0, ""},           {-1, ""},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.size);
    Area area = PatternArea();
    sim::WriteBiosCodes(bios, area.data(), c.size);
    EXPECT_EQ(area, AreaWith(c.written));
  }
}

TEST(FlashDllBiosCodes, ACodeTheMachineDoesNotGiveLeavesItsBytes) {
  Area area = PatternArea();
  sim::WriteBiosCodes(sim::BiosIdentity{"", "KR2R", std::nullopt}, area.data(), 94);
  // The model code stays at byte 8 and does not move up into the gap. The K ends the last hex
  // escape, as it is no hex digit.
  EXPECT_EQ(area, AreaWith("\xA5\xA5\xA5\xA5KR2R"));
}

class FlashDllCallsTest : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so a variable left set would reach later tests.
  void TearDown() override { unsetenv(sim::kMachineVariable); }

  // With empty text the file is not created but the variable still names it, which is how the
  // missing-file case is made.
  void UseMachine(const std::string& name, const std::string& text) {
    if (!text.empty()) WriteTextFile(dir_.Path(name), text);
    setenv(sim::kMachineVariable, dir_.Path(name).c_str(), 1);
  }

  TempDir dir_;
};

TEST_F(FlashDllCallsTest, TheMachineGivesCodesAndVersion) {
  UseMachine("notebook.machine",
             "flash-file=flash.bin\nbios-board-code=3D42\nbios-model-code=KR2K\nec-firmware-version=1610\n");
  Area area = PatternArea();
  EXPECT_EQ(sim::FlashDllGetBiosInfo(area.data(), 94), 1);
  EXPECT_EQ(area, AreaWith("3D42KR2K"));
  int32_t version = 0;
  EXPECT_EQ(sim::FlashDllGetEcFirmwareVersion(&version), 1);
  EXPECT_EQ(version, 1610);
  EXPECT_TRUE(ReadBytes(dir_.Path("flash.bin")).empty()) << "the flash file is not touched";
}

TEST_F(FlashDllCallsTest, WithoutAUsableMachineOrSettingNothingIsWritten) {
  struct NoAnswerCase {
    const char* what;
    std::string machineText;  // empty: the file does not exist
    bool setVariable;
  };
  // The bad file has a board code of three characters where the good one above has four. The last
  // file is usable but leaves out the codes and the version.
  const NoAnswerCase cases[] = {
      {"no variable", "", false},
      {"missing file", "", true},
      {"bad file", "flash-file=f\nbios-board-code=3D4\n", true},
      {"no codes and no version", "flash-file=f\n", true},
  };
  for (const NoAnswerCase& c : cases) {
    SCOPED_TRACE(c.what);
    // TearDown runs only after the whole loop, so each pass must drop the variable the previous
    // one may have set.
    unsetenv(sim::kMachineVariable);
    // Naming the file after the case keeps the missing-file case from finding one written by
    // another.
    if (c.setVariable) UseMachine(std::string(c.what) + ".machine", c.machineText);
    Area area = PatternArea();
    sim::FlashDllGetBiosInfo(area.data(), 94);
    EXPECT_EQ(area, PatternArea());
    int32_t version = kUntouchedVersion;
    EXPECT_EQ(sim::FlashDllGetEcFirmwareVersion(&version), 0);
    // The version must keep its starting value: a caller sees the failure in the return value, not
    // in a zeroed result.
    EXPECT_EQ(version, kUntouchedVersion);
  }
}

}  // namespace
}  // namespace simtest
