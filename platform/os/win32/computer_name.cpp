/*
 * Reads the computer name; length goes in counting the terminator and comes back without it.
 */
#include "platform/os/computer_name.h"

#include <windows.h>

namespace os {

std::wstring ComputerName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(name, &length)) return L"";
  return std::wstring(name, length);
}

}  // namespace os
