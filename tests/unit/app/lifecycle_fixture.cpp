/*
 * Runs the application's start-up, creation handler included, against a registered port library
 * and a machine description in the test's directory. SetUp points the system directory and
 * KORRIN_SIM_MACHINE into that directory and switches to the real clock. Start turns an orderly
 * exit into a return value, and StartAndRunTheMessageLoop goes on into the message loop only when
 * start-up returned -1.
 */
#include "lifecycle_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "flasher/app/settings_file.h"
#include "deployment/flasher_modes.h"
#include "deployment/modes/unattended_run.h"
#include "flasher/engine/port_library_image.h"
#include "platform/forms/application.h"
#include "platform/os/clock.h"
#include "platform/os/file_write.h"
#include "platform/os/process_exit.h"
#include "platform/os/system_directory.h"
#include "platform/os/system_error_boxes.h"

std::string LifecycleSettings(int versionShow, bool autoFlash, bool warning, bool silent) {
  // std::to_string writes the flags as 0 or 1: the arguments (1, true, false, false) give FW
  // VERSION SHOW=1, AutoFlash=1, Warring Show=0 and SilentRun=0.
  return "[Info]\r\nACPI PORT=0x3F0\r\nFW VERSION SHOW=" + std::to_string(versionShow) +
         "\r\nHEX DISPLAY=0\r\nRead Method=0\r\nIO=0\r\nBRAM BANK=0\r\nRead BYTES=0\r\nBRAM Start index=0x30\r\n"
         "FlashEnd CMD=0xFE\r\nAutoFlash=" +
         std::to_string(autoFlash) + "\r\nWarring Show=" + std::to_string(warning) +
         "\r\nSilentRun=" + std::to_string(silent) + "\r\nBinName=R341\r\nEND";
}

void LifecycleTest::SetUp() {
  // The base goes first because the relative paths below need its fresh current directory.
  AppTest::SetUp();
  os::UseVirtualClock(false);
  std::ifstream library(KF_SIM_PORT_LIBRARY, std::ios::binary);
  RegisterCarriedPortLibrary({std::istreambuf_iterator<char>(library), {}});
  std::filesystem::create_directory("system32");
  os::SetSystemDirectory(std::filesystem::absolute("system32").string());
  WriteFile("notebook.machine", kLifecycleMachine);
  setenv("KORRIN_SIM_MACHINE", std::filesystem::absolute("notebook.machine").c_str(), 1);
}

void LifecycleTest::TearDown() {
  os::ClearFileWriteFaults();
  unsetenv("KORRIN_SIM_MACHINE");
  AppTest::TearDown();
}

int LifecycleTest::Start(Shown shown) {
  forms::gForms = forms::FormsGlobals{};
  gSettingsFile = SettingsFileState{};
  gUnattendedRun = UnattendedRunState{};
  os::ResetSystemErrorBoxes();
  forms::UseBackend(&backend);
  testing::internal::CaptureStdout();
  // Stays -1 unless start-up asks for an exit.
  int exitCode = -1;
  try {
    forms::App().CreateForm(&Form1);
    forms::App().SetTitle(L"Korrin");
    if (shown == Shown::Activated) {
      Form1->SetVisible(true);
      Form1->Activated();
    }
    if (shown != Shown::LoopEndedFirst) forms::App().RunQueuedEvents();
  } catch (const os::ExitRequested& exit) {
    exitCode = exit.exitCode;
  }
  // Reached after a requested exit too, because that exception is caught above, so the capture
  // ends and the output is kept either way.
  console = testing::internal::GetCapturedStdout();
  return exitCode;
}

int LifecycleTest::StartAndRunTheMessageLoop() {
  const int exitCode = StartAndActivate();
  if (exitCode != -1) return exitCode;
  try {
    forms::App().Run();
  } catch (const os::ExitRequested& exit) {
    return exit.exitCode;
  }
  return deployment::ExitCodeAfterMessageLoop();
}
