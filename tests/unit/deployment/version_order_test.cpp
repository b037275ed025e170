// Versions in order: the running version and the row's target are compared as numbers,
// major then minor, when both are labels of the readout's two-number form the kit's
// uiset.ini sets (the minor in hexadecimal under HEX DISPLAY); any other label only equals
// or differs. /silent leaves a newer notebook alone with a code of its own, /check counts it
// as done.
#include <gtest/gtest.h>

#include <fstream>

#include "deployment/exit_codes.h"
#include "deployment/modes/machine_record.h"
#include "deployment/modes/running_version.h"
#include "platform/os/machine_store.h"
#include "tests/unit/deployment/launcher_mode_fixture.h"

namespace {

TEST(VersionOrderTest, TheKitsSettingsGiveTheReadoutsForm) {
  struct Case {
    const char* hex;
    const char* method;
    const char* bytes;
    VersionForm form;
  };
  const Case cases[] = {
      {"1", "0", "0", VersionForm::HexMinor},      // the kit's: EC space, two bytes, "%u.%02X"
      {"0", "0", "2", VersionForm::DecimalMinor},  // EC space, "%u.%u"
      {"1", "0", "1", VersionForm::Unordered},     // EC space, one number
      {"0", "1", "0", VersionForm::DecimalMinor},  // BRAM, two bytes, "%u.%u"
      {"1", "1", "2", VersionForm::Unordered},     // BRAM, a number and a character
      {"0", "1", "5", VersionForm::Unordered},     // BRAM, five characters
      {"0x1", "$0", "0", VersionForm::HexMinor},   // integers as the flasher reads them
      {"yes", "0", "0", VersionForm::Unordered},   // a value the readout itself would refuse
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VersionFormOf(c.hex, c.method, c.bytes), c.form) << c.hex << " " << c.method << " " << c.bytes;
  }
}

TEST(VersionOrderTest, TwoNumberLabelsInOrderOthersEqualOrNot) {
  struct Case {
    const char* running;
    const char* target;
    VersionForm form;
    VersionOrder order;
  };
  using F = VersionForm;
  using O = VersionOrder;
  const Case cases[] = {
      {"3.41", "3.41", F::HexMinor, O::Same},
      {"3.56", "3.41", F::HexMinor, O::Newer},
      {"3.30", "3.41", F::HexMinor, O::Older},
      {"3.4A", "3.41", F::HexMinor, O::Newer},     // the minor in base 16
      {"10.00", "9.FF", F::HexMinor, O::Newer},    // major first, as a number
      {"3.4a", "3.41", F::HexMinor, O::Different},  // not a label the readout writes
      {"3.041", "3.41", F::HexMinor, O::Different},
      {"3.5", "3.41", F::DecimalMinor, O::Older},   // 5 before 41, though "3.5" sorts after "3.41"
      {"3.41", "3.5", F::DecimalMinor, O::Newer},
      {"3.4A", "3.41", F::DecimalMinor, O::Different},
      {"3.256", "3.1", F::DecimalMinor, O::Different},  // no byte
      {"3.56", "3.41", F::Unordered, O::Different},
      {"3.41", "3.41", F::Unordered, O::Same},
      {"K R 2 1 A", "K R 2 0 A", F::Unordered, O::Different},
      {"341", "3.41", F::HexMinor, O::Different},  // two different forms
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareVersionLabels(c.running, c.target, c.form), c.order) << c.running << " against " << c.target;
  }
}

using NewerNotebookTest = LauncherModeTest;

// The kit's own uiset.ini: the EC space, two bytes, the minor in hexadecimal.
void WriteKitSettings(const std::filesystem::path& folder) {
  std::ofstream(folder / "uiset.ini", std::ios::binary)
      << "[Info]\r\nACPI PORT=0x3F0\r\nFW VERSION SHOW=1\r\nHEX DISPLAY=1\r\nRead Method=0\r\nIO=0\r\nBRAM BANK=0\r\n"
         "Read BYTES=0\r\nBRAM Start index=0xA0\r\nFlashEnd CMD=0xFE\r\nAutoFlash=1\r\nWarring Show=0\r\n"
         "SilentRun=1\r\nBinName=R341\r\nEND";
}

TEST_F(NewerNotebookTest, SilentLeavesItAloneForceFlashesItCheckCountsItDone) {
  WriteKitSettings(dir_);
  const std::vector<std::string> readOnly = {"identify", "check flasher", "quiet flasher /version"};
  // A verified flash is confirmed by a second readout.
  const std::vector<std::string> readThenFlash = {"identify", "check flasher", "quiet flasher /version", "record",
                                                  "flasher /unattended", "quiet flasher /version"};
  struct Case {
    std::vector<std::wstring> arguments;
    std::string running;
    int code;
    std::vector<std::string> steps;
    std::string line;
  };
  const Case cases[] = {
      {{L"/silent"}, "3.56", ExitCodeNewerThanTarget, readOnly,
       "EC firmware version 3.56 runs, newer than the target 3.41, nothing flashed"},
      {{L"/silent"}, "3.30", 0, readThenFlash, "started KorrinFlash.exe /unattended, it ended with 0"},
      {{L"/silent"}, "3.41", ExitCodeAlreadyCurrent, readOnly, "EC firmware version 3.41 already runs, nothing flashed"},
      {{L"/silent", L"/force"}, "3.56", 0, {"identify", "check flasher", "record", "flasher /unattended", "quiet flasher /version"},
       "started KorrinFlash.exe /unattended, it ended with 0"},
      {{L"/check"}, "3.56", 0, readOnly,
       "board 3D52, model KR2R, image R341.Bin, running version 3.56, target version 3.41, newer than the target"},
      {{L"/check"}, "3.3F", ExitCodeUpdateApplies, readOnly,
       "board 3D52, model KR2R, image R341.Bin, running version 3.3F, target version 3.41, update applies"},
  };
  for (const Case& c : cases) {
    FakeLauncher launcher;
    launcher.target = "3.41";
    launcher.versionFile = c.running;
    const std::string what = c.running + " " + std::to_string(c.arguments.size());
    EXPECT_EQ(Run(launcher, c.arguments), c.code) << what;
    EXPECT_EQ(launcher.steps, c.steps) << what;
    EXPECT_EQ(output_, "Quillon: " + c.line + "; exit code " + std::to_string(c.code) + "\n") << what;
  }
}

// A mark of an unfinished update outweighs a newer version as it does the target: the
// version bytes lie in the first bank, which another kit may have written before it stopped.
TEST_F(NewerNotebookTest, AMarkOfAnUnfinishedUpdateOutweighsANewerVersion) {
  WriteKitSettings(dir_);
  for (const wchar_t* mode : {L"/check", L"/silent"}) {
    os::SetMachineStore({{UnfinishedImageValue, "R356.Bin"},
                         {UnfinishedSha256Value, "ab12"},
                         {UnfinishedTimeValue, "2026-12-14T15:39:03+00:00"}});
    FakeLauncher launcher;
    launcher.target = "3.41";
    launcher.versionFile = "3.56";
    const bool check = mode == std::wstring(L"/check");
    // The flasher here leaves the mark as it was: the run counts as partly written.
    EXPECT_EQ(Run(launcher, {mode}), check ? ExitCodeUpdateApplies : ExitCodeFailedPartlyWritten) << check;
  }
}

}  // namespace
