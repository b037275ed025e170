/*
 * Returns the Windows system directory as a narrow string in the ANSI code page.
 */
#include "platform/os/system_directory.h"

#include <windows.h>

namespace os {

std::string SystemDirectory() {
  char buffer[256] = {};
  GetSystemDirectoryA(buffer, sizeof buffer);
  return buffer;
}

}  // namespace os
