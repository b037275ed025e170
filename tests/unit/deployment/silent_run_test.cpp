// Quillon /silent drives the launcher's steps to the flasher's end without a dialog: the
// flasher's code passes through, a refusal ends the run with its own code, a running
// flasher is left alone, and each outcome is one block in the run log and one line of
// output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "deployment/exit_codes.h"
#include "deployment/launcher_modes.h"
#include "deployment/modes/one_flasher.h"
#include "deployment/modes/run_log_file.h"
#include "platform/os/program_files.h"
#include "platform/os/single_instance.h"

namespace {

namespace fs = std::filesystem;

struct FakeLauncher : LauncherProgram {
  std::optional<Refusal> identifyRefusal;
  std::optional<Refusal> recordRefusal;
  ProgramRun flasherRun{true, 0};
  std::string image;
  std::vector<std::string> steps;

  std::optional<Refusal> IdentifyUpdate() override {
    steps.push_back("identify");
    if (!identifyRefusal) image = "VX14A01";
    return identifyRefusal;
  }
  std::optional<Refusal> RecordImageName() override {
    steps.push_back("record");
    return recordRefusal;
  }
  std::string ChosenImage() const override { return image; }
  std::optional<std::string> TargetVersion() const override { return std::nullopt; }
  MachineCodes Codes() const override { return {"3D52", std::string("KR\x01R", 4)}; }
  ProgramRun RunFlasherToEnd(const std::wstring& parameters) override {
    steps.push_back("flasher " + std::string(parameters.begin(), parameters.end()));
    return flasherRun;
  }
  ProgramRun RunFlasherQuietlyToEnd(const std::wstring& parameters) override {
    steps.push_back("quiet flasher " + std::string(parameters.begin(), parameters.end()));
    return flasherRun;
  }
  std::optional<std::string> VersionFileLine() const override { return std::string("3.41"); }
  std::string FlasherName() const override { return "KorrinFlash.exe"; }
};

class SilentRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("kf-silent-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The one-flasher guard lives in the temporary folder: this test's own, so that tests
    // running at the same time on this host do not meet.
    previousTmp_ = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", dir_.c_str(), 1);
    os::SetProgramFolder(dir_);
    os::SetProgramArguments({L"/silent"});
  }
  void TearDown() override {
    os::SetProgramArguments({});
    os::SetProgramFolder({});
    if (previousTmp_.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", previousTmp_.c_str(), 1);
    }
    fs::remove_all(dir_);
  }

  int Run(FakeLauncher& launcher) {
    testing::internal::CaptureStdout();
    const int code = deployment::RunLauncher(launcher);
    output_ = testing::internal::GetCapturedStdout();
    return code;
  }
  std::string Log() const {
    std::ifstream in(dir_ / RunLogFileName, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
  }
  // The block's lines from its Mode line on: time and version vary.
  std::string BlockFromMode() const {
    const std::string log = Log();
    const size_t mode = log.find("Mode: ");
    return mode == std::string::npos ? log : log.substr(mode);
  }

  fs::path dir_;
  std::string previousTmp_;
  std::string output_;
};

TEST_F(SilentRunTest, SwitchAsksForTheRun) {
  EXPECT_TRUE(deployment::LauncherRunsThisStart());
  os::SetProgramArguments({L"/Silentx"});
  EXPECT_FALSE(deployment::LauncherRunsThisStart());
}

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
  const Case cases[] = {
      {"flasher passes",
       std::nullopt,
       std::nullopt,
       {true, 0},
       0,
       {"identify", "record", "flasher /unattended"},
       "Mode: silent\r\nBoard: 3D52\r\nModel: KR?R\r\nImage: VX14A01.Bin\r\nVersion after: 3.41\r\nResult: started KorrinFlash.exe /unattended, it ended with 0\r\n"
       "Exit code: 0\r\n\r\n"},
      {"flasher's own code passes through",
       std::nullopt,
       std::nullopt,
       {true, 21},
       21,
       {"identify", "record", "flasher /unattended"},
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
       {"identify", "record"},
       "Mode: silent\r\nBoard: 3D52\r\nModel: KR?R\r\nImage: VX14A01.Bin\r\nResult: Can not write the ini file.\r\nExit code: 15\r\n\r\n"},
      {"flasher not started",
       std::nullopt,
       std::nullopt,
       {false, 2},
       ExitCodeFlasherNotStarted,
       {"identify", "record", "flasher /unattended"},
       "Mode: silent\r\nBoard: 3D52\r\nModel: KR?R\r\nImage: VX14A01.Bin\r\nResult: KorrinFlash.exe /unattended could not be started or waited "
       "for, system error 2\r\nExit code: 16\r\n\r\n"},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / RunLogFileName);
    FakeLauncher launcher;
    launcher.identifyRefusal = c.identifyRefusal;
    launcher.recordRefusal = c.recordRefusal;
    launcher.flasherRun = c.flasherRun;
    EXPECT_EQ(Run(launcher), c.code) << c.name;
    EXPECT_EQ(launcher.steps, c.steps) << c.name;
    EXPECT_EQ(Log().rfind("== Quillon run ==\r\nTime: ", 0), 0u) << c.name << "\n" << Log();
    EXPECT_EQ(BlockFromMode(), c.block) << c.name;
    EXPECT_NE(output_.find("; exit code " + std::to_string(c.code) + "\n"), std::string::npos) << c.name << output_;
  }
}

TEST_F(SilentRunTest, RunningFlasherIsLeftAloneWithItsSettingsAndItsLog) {
  os::SingleInstance runningFlasher(FlasherGuardName);
  ASSERT_TRUE(runningFlasher.Taken());
  FakeLauncher launcher;
  EXPECT_EQ(Run(launcher), ExitCodeAnotherFlasherRunning);
  EXPECT_EQ(launcher.steps, std::vector<std::string>{"identify"}) << "uiset.ini is the running flasher's";
  EXPECT_EQ(Log(), "<missing>") << "the run log is the running flasher's to write";
  EXPECT_NE(output_.find(AnotherFlasherRunningText), std::string::npos) << output_;
}

}  // namespace
