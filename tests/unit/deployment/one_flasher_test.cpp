// The flasher's one-flasher guard: taken first thing and held for the process's life under
// its machine-wide name, and a refusal that says why it was not taken. Each case runs in a
// process of its own, as the guard is the process's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "deployment/exit_codes.h"
#include "deployment/flasher_modes.h"
#include "deployment/modes/one_flasher.h"
#include "platform/os/program_files.h"
#include "platform/os/single_instance.h"
#include "platform/os/startup_box.h"
#include "tests/unit/deployment/launcher_mode_fixture.h"

namespace {

namespace fs = std::filesystem;

using FlasherGuardTest = LauncherModeTest;

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (std::string(".[]()*+?{}|^$\\").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

TEST_F(FlasherGuardTest, HeldForTheProcessLifeUnderItsMachineWideName) {
  EXPECT_EXIT(
      {
        const bool taken = deployment::TakeFlasherGuard();
        const os::SingleInstance later(FlasherGuardName);
        const bool stillOurs = deployment::TakeFlasherGuard();
        std::fprintf(stderr, "taken %d, another holder %d, still ours %d\n", taken, later.Taken(), stillOurs);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "taken 1, another holder 0, still ours 1");
}

TEST_F(FlasherGuardTest, RefusalSaysWhyTheGuardWasNotTaken) {
  struct Case {
    const char* name;
    bool heldByAnother;  // else the name is taken by a directory: the guard cannot be made
    std::vector<std::wstring> arguments;  // a box only for a person's start, without a switch
    int code;
    std::string output;
    std::string box;
  };
  const std::string running = AnotherFlasherRunningText;
  const std::string cannot = GuardCannotBeMadeText;
  const Case cases[] = {
      {"another flasher runs", true, {}, ExitCodeAnotherFlasherRunning, running, running},
      {"another flasher runs, unattended: no box", true, {L"/unattended"}, ExitCodeAnotherFlasherRunning, running, ""},
      {"another flasher runs, version readout: no box", true, {L"-VERSION", L"/log=x"}, ExitCodeAnotherFlasherRunning,
       running, ""},
      {"guard cannot be made", false, {}, ExitCodeGuardCannotBeMade, cannot, cannot},
      {"guard cannot be made, unattended: no box", false, {L"/unattended"}, ExitCodeGuardCannotBeMade, cannot, ""},
      {"guard cannot be made, version readout: no box", false, {L"/version"}, ExitCodeGuardCannotBeMade, cannot, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          os::SetProgramArguments(c.arguments);
          const fs::path lock = fs::temp_directory_path() / "KorrinFlash.Flasher.lock";
          fs::remove(lock);
          std::unique_ptr<os::SingleInstance> other;
          if (c.heldByAnother) {
            other = std::make_unique<os::SingleInstance>(FlasherGuardName);
          } else {
            fs::create_directory(lock);
          }
          testing::internal::CaptureStdout();
          const bool taken = deployment::TakeFlasherGuard();
          const int code = taken ? -1 : deployment::RefuseSecondFlasher();
          const std::string output = testing::internal::GetCapturedStdout();
          std::fprintf(stderr, "output [%s] box [%s]\n", output.c_str(), os::LastStartupBoxText().c_str());
          std::_Exit(code);
        },
        testing::ExitedWithCode(c.code), Escaped("output [" + c.output + "\n] box [" + c.box + "]"))
        << c.name;
  }
}

}  // namespace
