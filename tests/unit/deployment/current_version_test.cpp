// Quillon reads the running EC firmware version through the flasher's /version run before
// it flashes: /silent leaves a notebook that already runs its row's target version alone
// (unless /force), and /check says whether the update applies without flashing or writing
// settings. Only a version read by this run counts: the readout's exit code decides before
// EC_version.txt is looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "deployment/exit_codes.h"
#include "deployment/launcher_modes.h"
#include "tests/unit/deployment/launcher_mode_fixture.h"
#include "deployment/modes/one_flasher.h"
#include "deployment/modes/run_log_file.h"
#include "deployment/modes/switches.h"
#include "platform/os/program_files.h"
#include "platform/os/single_instance.h"

namespace {

namespace fs = std::filesystem;

// The product's first row: R341, whose target is 3.41; the notebook runs 3.30.
FakeLauncher RowWithTarget() {
  FakeLauncher launcher;
  launcher.target = "3.41";
  return launcher;
}

// The version is read again after the flash: the update counts once the notebook shows it.
const std::vector<std::string> kReadThenFlash = {"identify", "check flasher", "quiet flasher /version", "record",
                                                 "flasher /unattended", "quiet flasher /version"};
// The same run stopped after the readout. With neither "record" nor "flasher /unattended" in the
// list, comparing with it proves that no settings were written and nothing was flashed.
const std::vector<std::string> kReadOnly = {"identify", "check flasher", "quiet flasher /version"};

using CurrentVersionTest = LauncherModeTest;

// Each case scripts how the /version run ended and what EC_version.txt holds, then checks the exit
// code and the exact order of steps. Only a readout that started, ended with 0 and left exactly
// the target's text stops the run; every other case flashes.
TEST_F(CurrentVersionTest, SilentFlashesOnlyWhatIsNotCurrent) {
  struct Case {
    const char* name;
    std::optional<std::string> target;
    LauncherProgram::ProgramRun versionRun;
    std::optional<std::string> versionFile;
    int code;
    std::vector<std::string> steps;
  };
  // versionRun is whether the flasher started, then its exit code or the system error. In the
  // failed readouts the file says 3.41, the same as the target, and the run must still flash:
  // {true, 1} means the file may be left from before. The comparison is exact, so 3.4a does not
  // count as 3.4A. Without a target there is nothing to compare with, and the readout is left out.
  const Case cases[] = {
      {"runs the target", "3.41", {true, 0}, "3.41", ExitCodeAlreadyCurrent, kReadOnly},
      {"runs an older version", "3.41", {true, 0}, "3.30", 0, kReadThenFlash},
      {"a label differing in case only", "3.4A", {true, 0}, "3.4a", 0, kReadThenFlash},
      {"a file of an earlier readout, this one failed", "3.41", {true, 1}, "3.41", 0, kReadThenFlash},
      {"another flasher refused the readout", "3.41", {true, 22}, "3.41", 0, kReadThenFlash},
      {"readout not started", "3.41", {false, 2}, "3.41", 0, kReadThenFlash},
      {"no EC_version.txt", "3.41", {true, 0}, std::nullopt, 0, kReadThenFlash},
      {"an empty EC_version.txt", "3.41", {true, 0}, "", 0, kReadThenFlash},
      {"the row names no target: no readout", std::nullopt, {true, 0}, "3.41", 0,
       {"identify", "check flasher", "record", "flasher /unattended"}},
  };
  for (const Case& c : cases) {
    // A new launcher for each case, since steps only grows and would otherwise carry over the
    // previous case's calls.
    FakeLauncher launcher = RowWithTarget();
    launcher.target = c.target;
    launcher.versionRun = c.versionRun;
    launcher.versionFile = c.versionFile;
    EXPECT_EQ(Run(launcher, {L"/silent"}), c.code) << c.name;
    EXPECT_EQ(launcher.steps, c.steps) << c.name;
    EXPECT_NE(output_.find("; exit code " + std::to_string(c.code) + "\n"), std::string::npos) << c.name << output_;
  }
}

// The default versionRun is {true, 0}, so setting the file to 3.41 is enough to make the notebook
// current. The block then has a "Running version" line but no "Version after" line, because no
// flash took place.
TEST_F(CurrentVersionTest, SilentOnACurrentNotebookWritesNothingButItsBlock) {
  FakeLauncher launcher = RowWithTarget();
  launcher.versionFile = "3.41";
  EXPECT_EQ(Run(launcher, {L"/silent"}), ExitCodeAlreadyCurrent);
  EXPECT_EQ(BlockFromMode(),
            "Mode: silent\r\nBoard: 3D52\r\nModel: KR2R\r\nImage: R341.Bin\r\nTarget version: 3.41\r\nRunning version: 3.41\r\n"
            "Result: EC firmware version 3.41 already runs, nothing flashed\r\nExit code: 26\r\n\r\n");
  EXPECT_EQ(output_, "Quillon: EC firmware version 3.41 already runs, nothing flashed; exit code 26\n");
}

TEST_F(CurrentVersionTest, ForceFlashesACurrentNotebookWithoutReadingItsVersion) {
  FakeLauncher launcher = RowWithTarget();
  launcher.versionFile = "3.41";
  EXPECT_EQ(Run(launcher, {L"/silent", L"/force"}), 0);
  EXPECT_EQ(launcher.steps, (std::vector<std::string>{"identify", "check flasher", "record", "flasher /unattended",
                                                      "quiet flasher /version"}));
  EXPECT_EQ(BlockFromMode(),
            "Mode: silent, forced\r\nBoard: 3D52\r\nModel: KR2R\r\nImage: R341.Bin\r\nTarget version: 3.41\r\n"
            "Version after: 3.41\r\nResult: started KorrinFlash.exe /unattended, it ended with 0\r\nExit code: 0\r\n\r\n");
}

TEST_F(CurrentVersionTest, CheckGivesItsVerdictAndFlashesNothing) {
  struct Case {
    const char* name;
    std::optional<LauncherProgram::Refusal> identifyRefusal;
    std::optional<std::string> target;
    LauncherProgram::ProgramRun versionRun;
    std::optional<std::string> versionFile;
    int code;
    std::vector<std::string> steps;
    std::string line;
  };
  const LauncherProgram::Refusal noUpdate{"You do not need to update firmware.", ExitCodeNoUpdate};
  const LauncherProgram::Refusal noDll{"Load flash.dll failed!", ExitCodeFlashDllFailed};
  const Case cases[] = {
      {"current", std::nullopt, "3.41", {true, 0}, "3.41", 0, kReadOnly,
       "board 3D52, model KR2R, image R341.Bin, running version 3.41, target version 3.41, current"},
      {"out of date", std::nullopt, "3.41", {true, 0}, "3.30", ExitCodeUpdateApplies, kReadOnly,
       "board 3D52, model KR2R, image R341.Bin, running version 3.30, target version 3.41, update applies"},
      {"version not read", std::nullopt, "3.41", {true, 1}, "3.41", ExitCodeUpdateApplies, kReadOnly,
       "board 3D52, model KR2R, image R341.Bin, running version not read, target version 3.41, update applies"},
      {"an empty EC_version.txt", std::nullopt, "3.41", {true, 0}, "", ExitCodeUpdateApplies, kReadOnly,
       "board 3D52, model KR2R, image R341.Bin, running version not read, target version 3.41, update applies"},
      {"no target named", std::nullopt, std::nullopt, {true, 0}, "3.41", ExitCodeUpdateApplies, kReadOnly,
       "board 3D52, model KR2R, image R341.Bin, running version 3.41, target version none, update applies"},
      {"no image", noUpdate, "3.41", {true, 0}, "3.41", ExitCodeNoUpdate, kReadOnly,
       "board 3D52, model KR2R, image none, running version 3.41, target version none, no image for this notebook"},
      {"flash.dll refused", noDll, "3.41", {true, 0}, "3.41", ExitCodeFlashDllFailed, {"identify"},
       "Load flash.dll failed!"},
  };
  for (const Case& c : cases) {
    FakeLauncher launcher = RowWithTarget();
    launcher.identifyRefusal = c.identifyRefusal;
    launcher.target = c.target;
    launcher.versionRun = c.versionRun;
    launcher.versionFile = c.versionFile;
    EXPECT_EQ(Run(launcher, {L"/check"}), c.code) << c.name;
    EXPECT_EQ(launcher.steps, c.steps) << c.name;
    EXPECT_EQ(output_, "Quillon: " + c.line + "; exit code " + std::to_string(c.code) + "\n") << c.name;
    EXPECT_NE(Log().find("\r\nResult: "), std::string::npos) << c.name << Log();
  }
}

// The fake's default version 3.30 against target 3.41 gives exit code 27. This block puts "Running
// version" before "Target version", the other way round from the /silent block.
TEST_F(CurrentVersionTest, CheckBlockNamesWhatItFound) {
  FakeLauncher launcher = RowWithTarget();
  EXPECT_EQ(Run(launcher, {L"/check"}), ExitCodeUpdateApplies);
  EXPECT_EQ(BlockFromMode(),
            "Mode: check\r\nBoard: 3D52\r\nModel: KR2R\r\nImage: R341.Bin\r\nRunning version: 3.30\r\n"
            "Target version: 3.41\r\nResult: update applies\r\nExit code: 27\r\n\r\n");
}

// A readout that gave no version says why in the block, next to "not read", so that the one
// notebook of many where it failed explains itself.
TEST_F(CurrentVersionTest, BlockSaysWhyTheReadoutGaveNoVersion) {
  struct Case {
    LauncherProgram::ProgramRun versionRun;
    std::optional<std::string> versionFile;
    std::string line;  // "" for none
  };
  const Case cases[] = {
      {{true, 0}, "3.30", ""},
      {{true, 22}, "3.30", "Version readout: KorrinFlash.exe /version ended with 22"},
      {{false, 2}, "3.30", "Version readout: KorrinFlash.exe /version could not be started or waited for, system error 2"},
      {{true, 0}, std::nullopt, "Version readout: EC_version.txt could not be read"},
      {{true, 0}, "", "Version readout: EC_version.txt is empty"},
  };
  for (const Case& c : cases) {
    for (const wchar_t* mode : {L"/check", L"/silent"}) {
      FakeLauncher launcher = RowWithTarget();
      launcher.versionRun = c.versionRun;
      launcher.versionFile = c.versionFile;
      Run(launcher, {mode});
      const std::string log = Log();
      const size_t line = log.find("\r\nVersion readout: ");
      if (c.line.empty()) {
        EXPECT_EQ(line, std::string::npos) << log;
      } else {
        EXPECT_NE(log.find("\r\nRunning version: not read\r\n" + c.line + "\r\n"), std::string::npos) << log;
      }
    }
  }
}

// /check with /silent (or /force) still flashes nothing.
TEST_F(CurrentVersionTest, CheckWinsOverSilent) {
  // /force does not drop the readout here as it does with /silent alone: the steps are those of a
  // plain /check, and the verdict for 3.30 against 3.41 is the same.
  FakeLauncher launcher = RowWithTarget();
  EXPECT_EQ(Run(launcher, {L"/silent", L"/check", L"/force"}), ExitCodeUpdateApplies);
  EXPECT_EQ(launcher.steps, kReadOnly);
}

TEST_F(CurrentVersionTest, CheckLeavesARunningFlasherAlone) {
  // Holds the one-flasher guard until the test ends, as a running flasher would. If it were not
  // taken, the mode would go on to its readout, so the next line stops the test at once.
  os::SingleInstance runningFlasher(FlasherGuardName);
  ASSERT_TRUE(runningFlasher.Taken());
  FakeLauncher launcher = RowWithTarget();
  EXPECT_EQ(Run(launcher, {L"/check"}), ExitCodeAnotherFlasherRunning);
  // The guard is respected before the readout too, since /version would start a second flasher
  // beside the running one.
  EXPECT_EQ(launcher.steps, (std::vector<std::string>{"identify", "check flasher"}));
  EXPECT_EQ(Log(), "<missing>") << "the run log is the running flasher's to write";
  EXPECT_NE(output_.find(AnotherFlasherRunningText), std::string::npos) << output_;
}

// Every way /check can end gives a code of the list the deploying guide shows for it, and
// the list holds no code /check never gives.
TEST_F(CurrentVersionTest, CheckEndsWithExactlyTheCodesListedForIt) {
  std::set<int> seen;
  const auto refused = [](int code) { return LauncherProgram::Refusal{"refused", code}; };
  for (const int code : {ExitCodeFlashDllFailed, ExitCodeNoUpdate, ExitCodeKitPathTooLong, ExitCodeKitFileMismatch}) {
    FakeLauncher launcher = RowWithTarget();
    launcher.identifyRefusal = refused(code);
    seen.insert(Run(launcher, {L"/check"}));
  }
  FakeLauncher flasherRefused = RowWithTarget();
  flasherRefused.checkRefusal = refused(ExitCodeKitFileMismatch);
  seen.insert(Run(flasherRefused, {L"/check"}));
  for (const char* running : {"3.41", "3.30"}) {
    FakeLauncher launcher = RowWithTarget();
    launcher.versionFile = running;
    seen.insert(Run(launcher, {L"/check"}));
  }
  {
    os::SingleInstance runningFlasher(FlasherGuardName);
    FakeLauncher launcher = RowWithTarget();
    seen.insert(Run(launcher, {L"/check"}));
  }
  {
    // A directory where the guard's lock would be: the guard cannot be made.
    const std::filesystem::path lock = dir_ / "KorrinFlash.Flasher.lock";
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);
    FakeLauncher launcher = RowWithTarget();
    seen.insert(Run(launcher, {L"/check"}));
    std::filesystem::remove(lock);
  }
  seen.insert(RefuseUnknownSwitch(LauncherSwitch, "Quillon", {L"/check", L"/chek"})->exitCode);

  std::set<int> listed;
  for (const StartExitCodes& start : ExitCodesOfEachStart) {
    if (std::string(start.start) != "Quillon.exe /check") continue;
    std::istringstream in(start.codes);
    for (std::string code; std::getline(in, code, ',');) listed.insert(std::stoi(code));
  }
  EXPECT_EQ(seen, listed);
}

}  // namespace
