// The program entry of KorrinFlash.exe.
#include <windows.h>

#include "deployment/flasher_modes.h"
#include "flasher/app/Unit1.h"
#include "platform/forms/application.h"
#include "platform/forms/win32/win32_backend.h"
#include "platform/os/dll_search.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  os::LimitDllSearchToSystemDirectory();
  if (const std::optional<int> answered = deployment::AnswerFlasherSwitches()) return *answered;
  // Before anything else: a second flasher reads, writes and loads nothing.
  if (!deployment::TakeFlasherGuard()) return deployment::RefuseSecondFlasher();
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
  return deployment::ExitCodeAfterMessageLoop();
}
