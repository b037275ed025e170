// The program entry of KorrinFlash.exe.
#include <windows.h>

#include <cstdio>

#include "deployment/exit_codes.h"
#include "deployment/one_flasher.h"
#include "flasher/app/Unit1.h"
#include "flasher/app/unattended_run.h"
#include "platform/forms/application.h"
#include "platform/forms/win32/win32_backend.h"
#include "platform/os/single_instance.h"

namespace {

// Held until the process ends; static so that the orderly exit releases it last.
bool TakeFlasherGuard() {
  static os::SingleInstance guard(FlasherGuardName);
  return guard.Taken();
}

void RefuseSecondFlasher() {
  std::printf("%s\n", AnotherFlasherRunningText);
  std::fflush(stdout);
  if (!UnattendedRequested()) MessageBoxA(nullptr, AnotherFlasherRunningText, "Korrin", MB_OK | MB_ICONWARNING);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Before anything else: a second flasher reads, writes and loads nothing.
  if (!TakeFlasherGuard()) {
    RefuseSecondFlasher();
    return ExitCodeAnotherFlasherRunning;
  }
  forms::Win32Backend backend(instance);
  forms::UseBackend(&backend);
  forms::Application& application = forms::App();
  try {
    // The main window stays off the taskbar: the application's own hidden window carries
    // the button. Creating the window runs FormCreate.
    application.CreateForm(&Form1);
    application.SetTitle(L"Korrin");
    application.Run();
  } catch (const forms::Error& error) {
    application.ShowException(error);
  } catch (...) {
    application.ShowException(forms::Error(L""));
  }
  return ExitCodeAfterMessageLoop();
}
