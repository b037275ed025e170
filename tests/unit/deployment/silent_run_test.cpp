// Quillon /silent drives the launcher's steps to the flasher's end without a dialog: the
// flasher's code passes through, a refusal ends the run with its own code, a running
// flasher is left alone, and each outcome is one block in the run log and one line of
// output.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>

#include "deployment/exit_codes.h"
#include "deployment/kit_check.h"
#include "deployment/launcher_modes.h"
#include "tests/unit/deployment/launcher_mode_fixture.h"
#include "deployment/modes/one_flasher.h"
#include "deployment/modes/run_log_file.h"
#include "platform/os/program_files.h"
#include "platform/os/single_instance.h"

namespace {

namespace fs = std::filesystem;

using SilentRunTest = LauncherModeTest;

// A row without a target version, a model code with a byte that is no character, and a
// flasher that leaves 3.41 in EC_version.txt.
FakeLauncher RowWithoutTarget() {
  // target stays unset, so /silent has nothing to compare a version with and "quiet flasher
  // /version" appears in no expected step list below.
  FakeLauncher launcher;
  launcher.imageOnIdentify = "VX14A01";
  // The length 4 counts the control byte between the two letters. The blocks below must show this
  // code as KR?R, so that no control character gets into the log.
  launcher.codes = {"3D52", std::string("KR\x01R", 4)};
  launcher.versionFile = "3.41";
  return launcher;
}

// A switch counts only as a whole word: /Silentx begins with /silent, apart from case, and still
// starts no run.
TEST_F(SilentRunTest, SwitchAsksForTheRun) {
  os::SetProgramArguments({L"/silent"});
  EXPECT_TRUE(deployment::LauncherRunsThisStart());
  os::SetProgramArguments({L"/Silentx"});
  EXPECT_FALSE(deployment::LauncherRunsThisStart());
}

// Follows the run through each place it can end. The steps show that nothing after a refusal is
// called, and the block is compared in full from its Mode line on.
TEST_F(SilentRunTest, OutcomesTheirCodesAndTheirBlocks) {
  struct Case {
    const char* name;
    std::optional<LauncherProgram::Refusal> identifyRefusal;
    std::optional<LauncherProgram::Refusal> recordRefusal;
    LauncherProgram::ProgramRun flasherRun;
    int code;
    std::vector<std::string> steps;
    std::string block;
  };
  // flasherRun is read in two ways. {true, 21} is a flasher that ran, and its 21 becomes the run's
  // exit code; {false, 2} never ran, so 2 is only named as the system error and the run ends with
  // ExitCodeFlasherNotStarted, 16. "Version after" appears only where the flasher ran to its end,
  // although the fake's version file says 3.41 in every case. When identifying is refused, the
  // image line says "none chosen".
  const Case cases[] = {
      {"flasher passes",
       std::nullopt,
       std::nullopt,
       {true, 0},
       0,
       {"identify", "check flasher", "record", "flasher /unattended"},
       "Mode: silent\r\nBoard: 3D52\r\nModel: KR?R\r\nImage: VX14A01.Bin\r\nVersion after: 3.41\r\nResult: started KorrinFlash.exe /unattended, it ended with 0\r\n"
       "Exit code: 0\r\n\r\n"},
      {"flasher's own code passes through",
       std::nullopt,
       std::nullopt,
       {true, 21},
       21,
       {"identify", "check flasher", "record", "flasher /unattended"},
       "Mode: silent\r\nBoard: 3D52\r\nModel: KR?R\r\nImage: VX14A01.Bin\r\nVersion after: 3.41\r\nResult: started KorrinFlash.exe /unattended, it ended with 21\r\n"
       "Exit code: 21\r\n\r\n"},
      {"no image applies",
       LauncherProgram::Refusal{"You do not need to update firmware.", ExitCodeNoUpdate},
       std::nullopt,
       {true, 0},
       ExitCodeNoUpdate,
       {"identify"},
       "Mode: silent\r\nBoard: 3D52\r\nModel: KR?R\r\nImage: none chosen\r\nResult: You do not need to update firmware.\r\nExit code: 12\r\n\r\n"},
      {"settings not written",
       std::nullopt,
       LauncherProgram::Refusal{"Can not write the ini file.", ExitCodeSettingsNotWritten},
       {true, 0},
       ExitCodeSettingsNotWritten,
       {"identify", "check flasher", "record"},
       "Mode: silent\r\nBoard: 3D52\r\nModel: KR?R\r\nImage: VX14A01.Bin\r\nResult: Can not write the ini file.\r\nExit code: 15\r\n\r\n"},
      {"flasher not started",
       std::nullopt,
       std::nullopt,
       {false, 2},
       ExitCodeFlasherNotStarted,
       {"identify", "check flasher", "record", "flasher /unattended"},
       "Mode: silent\r\nBoard: 3D52\r\nModel: KR?R\r\nImage: VX14A01.Bin\r\nResult: KorrinFlash.exe /unattended could not be started or waited "
       "for, system error 2\r\nExit code: 16\r\n\r\n"},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / RunLogFileName);
    // A new launcher each time, so that steps and the chosen image start out empty.
    FakeLauncher launcher = RowWithoutTarget();
    launcher.identifyRefusal = c.identifyRefusal;
    launcher.recordRefusal = c.recordRefusal;
    launcher.flasherRun = c.flasherRun;
    EXPECT_EQ(Run(launcher, {L"/silent"}), c.code) << c.name;
    EXPECT_EQ(launcher.steps, c.steps) << c.name;
    // rfind with position 0 tests only the start of the log, so this checks the head line without
    // comparing the time, which differs on each run.
    EXPECT_EQ(Log().rfind("== Quillon run ==\r\nTime: ", 0), 0u) << c.name << "\n" << Log();
    EXPECT_EQ(BlockFromMode(), c.block) << c.name;
    EXPECT_NE(output_.find("; exit code " + std::to_string(c.code) + "\n"), std::string::npos) << c.name << output_;
  }
}

// Each switch meant for the flasher is in its command line, in any case and with either
// prefix; Quillon's own switches are not.
TEST_F(SilentRunTest, SwitchesForTheFlasherAreInItsCommandLine) {
  const std::wstring log = (dir_ / "collected logs" / "EC run.log").wstring();
  const std::string quotedLog = " /log=\"" + (dir_ / "collected logs" / "EC run.log").string() + "\"";
  struct Case {
    std::vector<std::wstring> arguments;
    std::string passed;
  };
  const Case cases[] = {
      {{L"/silent"}, ""},
      {{L"/silent", L"/rebootcode"}, " /rebootcode"},
      {{L"/silent", L"/IgnorePower"}, " /ignorepower"},
      {{L"/silent", L"/log=" + log}, quotedLog},
      {{L"-silent", L"-REBOOTCODE", L"/LOG=" + log, L"-ignorepower"}, " /ignorepower /rebootcode" + quotedLog},
      {{L"/silent", L"/force"}, ""},
  };
  for (const Case& c : cases) {
    FakeLauncher launcher = RowWithoutTarget();
    EXPECT_EQ(Run(launcher, c.arguments), 0) << c.passed;
    ASSERT_FALSE(launcher.steps.empty());
    EXPECT_EQ(launcher.steps.back(), "flasher /unattended" + c.passed);
  }
}

// A file of the kit refused ends both runs before the flasher is started for anything, and
// the block names the file with both sums.
TEST_F(SilentRunTest, KitFileRefusedStartsNothing) {
  // Made-up sums of the right length, each of one repeated letter so that a swap of expected and
  // found would show. The flasher's expected sum is empty, which covers a file the list does not
  // name.
  const KitFileMismatch dll{"flash.dll", std::string(64, 'a'), std::string(64, 'b')};
  const KitFileMismatch flasher{"KorrinFlash.exe", "", std::string(64, 'c')};
  // Builds the refusal a launcher step returns for a bad kit file: the message for the Result
  // line, the exit code, and the mismatch itself, from which the block's "Kit check" line with
  // both sums is expected.
  const auto refusal = [](const KitFileMismatch& m) {
    return LauncherProgram::Refusal{deployment::KitMismatchText(m), ExitCodeKitFileMismatch, m};
  };
  struct Case {
    const char* name;
    std::vector<std::wstring> arguments;
    bool atIdentify;
    KitFileMismatch mismatch;
    std::vector<std::string> steps;
  };
  // flash.dll is refused at IdentifyUpdate and the flasher at CheckFlasher. In the second case
  // /check must stop before its readout as well, since /version would already run the refused
  // program.
  const Case cases[] = {
      {"/silent, flash.dll", {L"/silent"}, true, dll, {"identify"}},
      {"/silent, flasher", {L"/silent"}, false, flasher, {"identify", "check flasher"}},
      {"/check, flash.dll", {L"/check"}, true, dll, {"identify"}},
      {"/check, flasher", {L"/check"}, false, flasher, {"identify", "check flasher"}},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / RunLogFileName);
    // The refusal goes into the field of the step the case names; the other step keeps its default
    // and passes.
    FakeLauncher launcher = RowWithoutTarget();
    (c.atIdentify ? launcher.identifyRefusal : launcher.checkRefusal) = refusal(c.mismatch);
    EXPECT_EQ(Run(launcher, c.arguments), ExitCodeKitFileMismatch) << c.name;
    EXPECT_EQ(launcher.steps, c.steps) << c.name;
    // The "Kit check" line stands directly before the result, so the log has the sums while the
    // message repeats only the file's name. Searching for the joined text checks the order of the
    // lines too.
    const std::string line = "\r\nKit check: " + deployment::KitMismatchLogValue(c.mismatch) + "\r\nResult: The file " +
                             c.mismatch.file + " does not match the update kit. Copy the whole kit again.\r\nExit code: 29\r\n";
    EXPECT_NE(Log().find(line), std::string::npos) << c.name << "\n" << Log();
  }
}

TEST_F(SilentRunTest, RunningFlasherIsLeftAloneWithItsSettingsAndItsLog) {
  os::SingleInstance runningFlasher(FlasherGuardName);
  ASSERT_TRUE(runningFlasher.Taken());
  // A row with a target too: the version readout's flasher is not started beside it.
  for (const std::optional<std::string>& target : {std::optional<std::string>(), std::optional<std::string>("3.41")}) {
    FakeLauncher launcher = RowWithoutTarget();
    launcher.target = target;
    EXPECT_EQ(Run(launcher, {L"/silent"}), ExitCodeAnotherFlasherRunning);
    EXPECT_EQ(launcher.steps, (std::vector<std::string>{"identify", "check flasher"})) << "uiset.ini is the running flasher's";
    EXPECT_EQ(Log(), "<missing>") << "the run log is the running flasher's to write";
    EXPECT_NE(output_.find(AnotherFlasherRunningText), std::string::npos) << output_;
  }
}

// The guard keeps other flashers out while uiset.ini is written, and is free again for the
// flasher Quillon starts, which takes it first thing.
TEST_F(SilentRunTest, GuardIsHeldForTheSettingsAndFreeForTheFlasher) {
  FakeLauncher launcher = RowWithoutTarget();
  EXPECT_EQ(Run(launcher, {L"/silent"}), 0);
  EXPECT_EQ(launcher.guardFreeAtRecord, false);
  EXPECT_EQ(launcher.guardFreeAtFlasher, true);
}

// A guard that cannot be made is not another flasher: its own text and code, nothing
// written, no block, for /silent and /check alike.
TEST_F(SilentRunTest, GuardThatCannotBeMadeEndsWithItsOwnCode) {
  fs::create_directory(dir_ / "KorrinFlash.Flasher.lock");
  for (const wchar_t* mode : {L"/silent", L"/check"}) {
    const std::string what(mode, mode + std::wcslen(mode));
    FakeLauncher launcher = RowWithoutTarget();
    EXPECT_EQ(Run(launcher, {mode}), ExitCodeGuardCannotBeMade) << what;
    EXPECT_EQ(launcher.steps, (std::vector<std::string>{"identify", "check flasher"})) << what;
    EXPECT_EQ(Log(), "<missing>") << what;
    EXPECT_EQ(output_, std::string("Quillon: ") + GuardCannotBeMadeText + "; exit code 30\n") << what;
  }
}

}  // namespace
