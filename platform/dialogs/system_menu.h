#pragma once
// An entry of the program's own in a window's system menu.
#include <windows.h>

#include <string>

namespace dialogs {

// Appends a separator and the entry when the window has a system menu and the text is
// not empty; the entry sends WM_SYSCOMMAND with the command. False when nothing was added.
bool AppendSystemMenuEntry(HWND window, UINT command, const std::wstring& text);

}  // namespace dialogs
