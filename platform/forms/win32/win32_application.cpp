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

void Win32Backend::EventQueued() {
  if (Form* main = App().MainForm()) PostMessageW(WindowOf(*main), kRunQueuedEvents, 0, 0);
}

void Win32Backend::AnswerSentMessages() {
  MSG message;
  // Messages sent to this thread are handled inside PeekMessage itself; nothing is removed.
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  // Dispatching a paint message validates its window; the bound only guards against one
  // that never does.
  for (int i = 0; i < kPaintsPerAnswer && PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_QS_PAINT);
       ++i) {
    DispatchMessageW(&message);
  }
}

}  // namespace forms
