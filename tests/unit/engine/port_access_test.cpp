// Installing the carried port library into the system directory and opening it from
// there, with the substitute library built from the simulator.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/port_access.h"
#include "flasher/engine/port_library_image.h"
#include "platform/os/process_exit.h"
#include "platform/os/system_directory.h"
#include "protocol/ec_channel.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    gPortAccess = PortAccessState{};
    unsetenv("KORRIN_SIM_MACHINE");
  }
  void TearDown() override {
    ClosePortLibrary();
    unsetenv("KORRIN_SIM_MACHINE");
    fs::remove_all(dir_);
  }

  void CarryLibrary(const char* path) { RegisterCarriedPortLibrary(ReadFile(path)); }

  void DescribeMachine() {
    std::ofstream(dir_ / "machine.txt") << "chip=generic-jedec\nflash-file=flash.bin\n";
    setenv("KORRIN_SIM_MACHINE", (dir_ / "machine.txt").c_str(), 1);
  }

  // Runs OpenPortLibrary and returns the exit code it ended with, or -1 when it returned.
  int OpenAndCaptureExit(std::string* console) {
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

TEST_F(PortAccessTest, InstallIntoAMissingDirectoryRaisesAnErrorNamingTheFile) {
  CarryLibrary(KF_SIM_PORT_LIBRARY);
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
  EXPECT_EQ(OpenAndCaptureExit(&console), -1);
  EXPECT_EQ(console, "");
  EXPECT_TRUE(gPortAccess.PortDriverOpen);
  EXPECT_EQ(PortRead8(DefaultStatusPort) & EcStatusInputFull, 0) << "an idle EC answers";
  ClosePortLibrary();
  EXPECT_EQ(PortRead8(DefaultStatusPort), 0xFF) << "nothing is called after the library is gone";
  EXPECT_TRUE(gPortAccess.PortDriverOpen);
}

struct RefusedCase {
  const char* name;
  const char* library;  // nullptr: bytes that are no library at all
  bool machine;
};

TEST_F(PortAccessTest, UnusableLibraryEndsTheProcessWithCodeOneAndItsMessage) {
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
      RegisterCarriedPortLibrary({'M', 'Z', 0, 1, 2, 3});
    }
    if (c.machine) DescribeMachine();
    os::SetSystemDirectory((dir_ / c.name).string());
    fs::create_directories(dir_ / c.name);
    InstallPortLibrary();
    std::string console;
    EXPECT_EQ(OpenAndCaptureExit(&console), 1) << c.name;
    EXPECT_EQ(console, "Please Check Administrator or InpOut32.DLL !") << c.name;
    EXPECT_FALSE(gPortAccess.PortDriverOpen) << c.name;
    EXPECT_EQ(PortRead8(DefaultStatusPort), 0xFF) << c.name;
    ClosePortLibrary();
  }
}

}  // namespace
