// Does to the launcher's main dialog what the test driver has no step for: chooses the
// About entry of its system menu (the system command 0x10) or presses Escape on the
// focused control. Waits up to 30 s for the dialog: the visible #32770 window with an
// empty title and the Start button (id 1000).
// Usage: post_to_dialog about|escape      Exit code 0 when posted, 1 when no dialog came.
#include <windows.h>

#include <cstring>
#include <cwchar>

namespace {

constexpr int kStartButton = 1000;
constexpr WPARAM kAboutCommand = 0x0010;

BOOL CALLBACK TakeMainDialog(HWND window, LPARAM found) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (!IsWindowVisible(window) || std::wcscmp(className, L"#32770") != 0) return TRUE;
  if (GetWindowTextLengthW(window) != 0 || GetDlgItem(window, kStartButton) == nullptr) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

HWND WaitForMainDialog() {
  for (int tries = 0; tries < 600; ++tries) {
    HWND dialog = nullptr;
    EnumWindows(TakeMainDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog != nullptr) return dialog;
    Sleep(50);
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HWND dialog = WaitForMainDialog();
  if (dialog == nullptr) return 1;
  if (std::strcmp(argv[1], "about") == 0) {
    PostMessageW(dialog, WM_SYSCOMMAND, kAboutCommand, 0);
  } else if (std::strcmp(argv[1], "escape") == 0) {
    // Posted to one of its controls, the key passes through the dialog's own
    // message loop, which turns it into the Cancel command.
    HWND start = GetDlgItem(dialog, kStartButton);
    PostMessageW(start, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageW(start, WM_KEYUP, VK_ESCAPE, 0xC0010001);
  } else {
    return 2;
  }
  return 0;
}
