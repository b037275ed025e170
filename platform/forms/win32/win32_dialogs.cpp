// Message boxes, the error box and the open-file dialog, each modal to the program's
// active window (none while the main form is not yet shown).
#include <windows.h>

#include <commdlg.h>

#include <vector>

#include "platform/forms/win32/win32_backend.h"

namespace forms {

void Win32Backend::ShowMessageBox(const std::wstring& text, const std::wstring& caption, MessageIcon icon) {
  const UINT type = MB_OK | (icon == MessageIcon::Warning ? MB_ICONWARNING : 0);
  MessageBoxW(GetActiveWindow(), text.c_str(), caption.c_str(), type);
}

void Win32Backend::ShowErrorBox(const std::wstring& text, const std::wstring& caption) {
  MessageBoxW(GetActiveWindow(), text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

bool Win32Backend::RunOpenDialog(const std::wstring& filter, std::wstring* fileName) {
  // "Name|*.ext" becomes the system's list of zero-terminated pairs.
  std::wstring pairs = filter;
  for (wchar_t& c : pairs) {
    if (c == L'|') c = L'\0';
  }
  pairs.append(2, L'\0');
  std::vector<wchar_t> chosen(MAX_PATH, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = GetActiveWindow();
  dialog.lpstrFilter = pairs.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = chosen.data();
  dialog.nMaxFile = static_cast<DWORD>(chosen.size());
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  if (!GetOpenFileNameW(&dialog)) return false;
  *fileName = chosen.data();
  return true;
}

}  // namespace forms
