/*
 * Extends the window's own copy of the system menu, which GetSystemMenu returns when its second
 * argument is FALSE.
 */
#include "platform/dialogs/system_menu.h"

namespace dialogs {

bool AppendSystemMenuEntry(HWND window, UINT command, const std::wstring& text) {
  HMENU menu = GetSystemMenu(window, FALSE);
  if (menu == nullptr || text.empty()) return false;
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, command, text.c_str());
  return true;
}

}  // namespace dialogs
