#include "tests/unit/deployment/launcher_mode_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "deployment/modes/one_flasher.h"
#include "deployment/modes/run_log_file.h"
#include "deployment/modes/switches.h"
#include "platform/os/clock.h"
#include "platform/os/machine_store.h"
#include "platform/os/program_files.h"

namespace fs = std::filesystem;

namespace {

// Cuts each wide character to one char, which is right only for ASCII such as the flasher's
// switches.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

bool GuardFree() { return os::SingleInstance(FlasherGuardName).Taken(); }

}  // namespace

// A refusal leaves image as it was, empty in a new launcher, so ChosenImage and TargetVersion then
// have nothing to give.
std::optional<LauncherProgram::Refusal> FakeLauncher::IdentifyUpdate() {
  steps.push_back("identify");
  if (!identifyRefusal) image = imageOnIdentify;
  return identifyRefusal;
}

std::optional<LauncherProgram::Refusal> FakeLauncher::CheckFlasher() {
  steps.push_back("check flasher");
  return checkRefusal;
}

std::optional<LauncherProgram::Refusal> FakeLauncher::RecordImageName() {
  steps.push_back("record");
  guardFreeAtRecord = GuardFree();
  return recordRefusal;
}

LauncherProgram::ProgramRun FakeLauncher::RunFlasherToEnd(const std::wstring& parameters) {
  steps.push_back("flasher " + Narrow(parameters));
  guardFreeAtFlasher = GuardFree();
  if (showsTargetAfterFlash && flasherRun.ended && flasherRun.value == 0 && TargetVersion()) {
    versionRun = {true, 0};
    versionFile = TargetVersion();
  }
  return flasherRun;
}

LauncherProgram::ProgramRun FakeLauncher::RunFlasherQuietlyToEnd(const std::wstring& parameters) {
  steps.push_back("quiet flasher " + Narrow(parameters));
  return versionRun;
}

void LauncherModeTest::SetUp() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  dir_ = fs::temp_directory_path() /
         ("kf-launcher-" + std::to_string(getpid()) + "-" + test->test_suite_name() + "-" + test->name());
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  previousTmp_ = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "";
  setenv("TMPDIR", dir_.c_str(), 1);
  os::SetProgramFolder(dir_);
  os::SetMachineStore({});
  os::SetMachineStoreFailing(false, false);
  // The wait for an EC to come back after a flash passes at once.
  os::UseVirtualClock(true);
}

void LauncherModeTest::TearDown() {
  os::UseVirtualClock(false);
  os::SetProgramArguments({});
  os::SetProgramFolder({});
  if (previousTmp_.empty()) {
    unsetenv("TMPDIR");
  } else {
    setenv("TMPDIR", previousTmp_.c_str(), 1);
  }
  fs::remove_all(dir_);
}

int LauncherModeTest::Run(FakeLauncher& launcher, const std::vector<std::wstring>& arguments) {
  fs::remove(dir_ / RunLogFileName);
  fs::remove(dir_ / RunLogCheckFileName);
  const bool detection = ParseDeploymentSwitches(arguments).check;
  logName_ = detection ? RunLogCheckFileName : RunLogFileName;
  os::SetProgramArguments(arguments);
  EXPECT_TRUE(deployment::LauncherRunsThisStart());
  testing::internal::CaptureStdout();
  const int code = deployment::RunLauncher(launcher);
  output_ = testing::internal::GetCapturedStdout();
  if (detection) {
    EXPECT_FALSE(fs::exists(dir_ / RunLogFileName)) << "a detection run wrote into the flash runs' log";
  }
  return code;
}

std::string LauncherModeTest::Log() const {
  std::ifstream in(dir_ / logName_, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
}

// Without a "Mode: " line the whole log is returned, so a failed comparison shows what was there,
// "<missing>" included.
std::string LauncherModeTest::BlockFromMode() const {
  const std::string log = Log();
  const size_t mode = log.find("Mode: ");
  return mode == std::string::npos ? log : log.substr(mode);
}
