// The application window and the message loop.
#include <filesystem>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/win32/win32_backend.h"

namespace forms {

std::wstring Win32Backend::ProgramName() {
  std::vector<wchar_t> path(MAX_PATH);
  GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  return std::filesystem::path(path.data()).stem().wstring();
}

void Win32Backend::ApplicationTitleChanged(const std::wstring& title) { SetWindowTextW(appWindow_, title.c_str()); }

void Win32Backend::ApplicationExStyleChanged(uint32_t exStyle) {
  SetWindowLongW(appWindow_, GWL_EXSTYLE, static_cast<LONG>(exStyle));
}

void Win32Backend::ApplicationWindowHidden() { ShowWindow(appWindow_, SW_HIDE); }

void Win32Backend::RunMessageLoop(Application& application) {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    Form* main = application.MainForm();
    HWND form = main ? WindowOf(*main) : nullptr;
    if (form && IsDialogMessageW(form, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Win32Backend::PostQuit(int code) { PostQuitMessage(code); }

}  // namespace forms
