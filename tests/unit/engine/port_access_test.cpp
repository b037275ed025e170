// Installing the carried port library into the system directory and opening it from
// there, with the substitute library built from the simulator.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/port_access.h"
#include "flasher/engine/port_library_image.h"
#include "platform/os/file_write.h"
#include "platform/os/process_exit.h"
#include "platform/os/system_directory.h"
#include "protocol/ec_channel.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test points the process-wide system directory at its own folder, so nothing is installed
// into the real one. Orderly exits are intercepted and arrive as ExitRequested, which lets a test
// see the exit code and carry on.
class PortAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder per test: the library loaded from it is a fresh copy with its own state.
    dir_ = fs::temp_directory_path() / ("korrinflash-portlib-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    os::SetSystemDirectory(dir_.string());
    os::InterceptOrderlyExit(true);
    // The port state is global, so a PortDriverOpen left by an earlier test in the same process
    // would otherwise show up here.
    gPortAccess = PortAccessState{};
    unsetenv("KORRIN_SIM_MACHINE");
  }
  void TearDown() override {
    // An injected fault is process-wide as well and must not reach the next test, even when this
    // one failed halfway.
    os::ClearFileWriteFaults();
    ClosePortLibrary();
    unsetenv("KORRIN_SIM_MACHINE");
    fs::remove_all(dir_);
  }

  void CarryLibrary(const char* path) { RegisterCarriedPortLibrary(ReadFile(path)); }

  // The simulator library finds its machine through this environment variable. It stays set until
  // TearDown, so later opens in the same test see the machine too.
  void DescribeMachine() {
    std::ofstream(dir_ / "machine.txt") << "chip=generic-jedec\nflash-file=flash.bin\n";
    setenv("KORRIN_SIM_MACHINE", (dir_ / "machine.txt").c_str(), 1);
  }

  // Runs OpenPortLibrary and returns the exit code it ended with, or -1 when it returned.
  int OpenAndCaptureExit(std::string* console) {
    // The capture has to be ended on both paths. The catch below falls through to the line that
    // does so, whether OpenPortLibrary returned or asked to exit.
    testing::internal::CaptureStdout();
    int exitCode = -1;
    try {
      EXPECT_TRUE(OpenPortLibrary());
    } catch (const os::ExitRequested& exit) {
      exitCode = exit.exitCode;
    }
    *console = testing::internal::GetCapturedStdout();
    return exitCode;
  }

  fs::path dir_;
};

TEST_F(PortAccessTest, InstallReplacesWhateverLibraryIsThere) {
  CarryLibrary(KF_SIM_PORT_LIBRARY);
  std::ofstream(dir_ / "inpout32.dll") << "an older library";
  InstallPortLibrary();
  EXPECT_EQ(PortLibraryPath(), (dir_ / "inpout32.dll").string());
  EXPECT_EQ(ReadFile(dir_ / "inpout32.dll"), ReadFile(KF_SIM_PORT_LIBRARY));
}

// The file in the system directory is rewritten only when it differs: one that already
// holds the carried bytes keeps its inode and its modification time.
TEST_F(PortAccessTest, InstallWritesTheLibraryOnlyWhenTheFileThereDiffers) {
  CarryLibrary(KF_SIM_PORT_LIBRARY);
  const fs::path installed = dir_ / "inpout32.dll";
  // Inode and time together show both kinds of writing: replacing the file by a new one and
  // rewriting it in place.
  const auto stamp = [&] {
    struct stat s {};
    EXPECT_EQ(::stat(installed.c_str(), &s), 0);
    return std::make_pair(s.st_ino, fs::last_write_time(installed));
  };
  InstallPortLibrary();
  // A day back is far more than the resolution of any file clock, so a rewrite, which sets the
  // time to now, cannot go unnoticed.
  const auto oldTime = fs::last_write_time(installed) - std::chrono::hours(24);
  fs::last_write_time(installed, oldTime);
  const auto same = stamp();
  InstallPortLibrary();
  EXPECT_EQ(stamp(), same) << "the same bytes are not written again";

  std::vector<uint8_t> changed = ReadFile(KF_SIM_PORT_LIBRARY);
  // Only the last byte differs and the length stays the same, so comparing sizes or just the
  // beginning would miss it.
  changed.back() ^= 0xFF;
  std::ofstream(installed, std::ios::binary).write(reinterpret_cast<const char*>(changed.data()),
                                                   static_cast<std::streamsize>(changed.size()));
  // Writing the changed bytes has set the time to now, so it is moved back again before the stamp
  // is taken.
  fs::last_write_time(installed, oldTime);
  const auto before = stamp();
  InstallPortLibrary();
  EXPECT_NE(stamp().second, before.second) << "a file that differs is written";
  EXPECT_EQ(ReadFile(installed), ReadFile(KF_SIM_PORT_LIBRARY));
  std::ofstream(installed, std::ios::binary) << "short";
  InstallPortLibrary();
  EXPECT_EQ(ReadFile(installed), ReadFile(KF_SIM_PORT_LIBRARY)) << "a shorter file differs too";
}

// A write that fails leaves the library that was there whole, and no temporary file.
TEST_F(PortAccessTest, InstallThatFailsLeavesTheOldLibraryAndRaisesAnError) {
  CarryLibrary(KF_SIM_PORT_LIBRARY);
  struct Case {
    os::FileWriteStep step;
    const char* message;
  };
  for (const Case& c : {Case{os::FileWriteStep::Create, "Cannot create file"},
                        Case{os::FileWriteStep::Write, "Cannot write file"},
                        Case{os::FileWriteStep::Rename, "Cannot write file"}}) {
    // The old library is put back for each case, before the fault is set, so every step fails
    // against the same starting point.
    std::ofstream(dir_ / "inpout32.dll", std::ios::binary) << "an older library";
    os::ClearFileWriteFaults();
    os::SetFileWriteFault("inpout32.dll", c.step);
    try {
      InstallPortLibrary();
      ADD_FAILURE() << c.message << ": no error raised";
    } catch (const std::runtime_error& error) {
      // rfind with position 0 tests for a prefix: the message must begin with the text, the quoted
      // path and a full stop. The reason after that is left open.
      EXPECT_EQ(std::string(error.what()).rfind(std::string(c.message) + " \"" + PortLibraryPath() + "\". ", 0), 0u)
          << error.what();
    }
    std::ifstream in(dir_ / "inpout32.dll", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an older library") << c.message;
    EXPECT_FALSE(fs::exists(dir_ / "inpout32.dll.tmp")) << c.message;
  }
}

TEST_F(PortAccessTest, InstallIntoAMissingDirectoryRaisesAnErrorNamingTheFile) {
  CarryLibrary(KF_SIM_PORT_LIBRARY);
  // This folder is never created, so the error comes from the file system itself and not from an
  // injected fault.
  os::SetSystemDirectory((dir_ / "missing").string());
  try {
    InstallPortLibrary();
    FAIL() << "no error raised";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find((dir_ / "missing" / "inpout32.dll").string()), std::string::npos);
    EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos);
  }
}

TEST_F(PortAccessTest, OpenedLibraryReachesTheSimulatedMachine) {
  CarryLibrary(KF_SIM_PORT_LIBRARY);
  DescribeMachine();
  InstallPortLibrary();
  std::string console;
  // -1 means that OpenPortLibrary returned without asking to exit.
  EXPECT_EQ(OpenAndCaptureExit(&console), -1);
  EXPECT_EQ(console, "");
  EXPECT_TRUE(gPortAccess.PortDriverOpen);
  // This also shows that the library was reached: the 0xFF read without one has every bit set and
  // would fail here.
  EXPECT_EQ(PortRead8(DefaultStatusPort) & EcStatusInputFull, 0) << "an idle EC answers";
  ClosePortLibrary();
  EXPECT_EQ(PortRead8(DefaultStatusPort), 0xFF) << "nothing is called after the library is gone";
  // Closing does not reset the flag, which is why the test of refused libraries starts each case
  // with a fresh PortAccessState.
  EXPECT_TRUE(gPortAccess.PortDriverOpen);
}

struct RefusedCase {
  const char* name;
  const char* library;  // nullptr: bytes that are no library at all
  // Whether a machine is described before opening; the simulator library counts as having no open
  // driver without one.
  bool machine;
};

TEST_F(PortAccessTest, UnusableLibraryEndsTheProcessWithCodeOneAndItsMessage) {
  // The case without a machine must stay first, because the variable set by DescribeMachine
  // remains for the cases after it.
  const RefusedCase cases[] = {
      {"driver not open", KF_SIM_PORT_LIBRARY, false},
      {"not a library", nullptr, true},
      {"an entry point missing", KF_PARTIAL_PORT_LIBRARY, true},
  };
  for (const RefusedCase& c : cases) {
    gPortAccess = PortAccessState{};
    if (c.library != nullptr) {
      CarryLibrary(c.library);
    } else {
      // Installing copies these bytes like any others; only opening them fails.
      RegisterCarriedPortLibrary({'M', 'Z', 0, 1, 2, 3});
    }
    if (c.machine) DescribeMachine();
    // A folder for each case gives each library its own path. It must exist before the install,
    // which raises an error for a missing directory.
    os::SetSystemDirectory((dir_ / c.name).string());
    fs::create_directories(dir_ / c.name);
    InstallPortLibrary();
    std::string console;
    EXPECT_EQ(OpenAndCaptureExit(&console), 1) << c.name;
    // The whole output is compared, so the message must come once and without a line break after
    // it.
    EXPECT_EQ(console, "Please Check Administrator or InpOut32.DLL !") << c.name;
    EXPECT_FALSE(gPortAccess.PortDriverOpen) << c.name;
    // Reads still give 0xFF after a refusal. The functions of the partial library abort when
    // called, so a call into it would end the test run.
    EXPECT_EQ(PortRead8(DefaultStatusPort), 0xFF) << c.name;
    ClosePortLibrary();
  }
}

}  // namespace
