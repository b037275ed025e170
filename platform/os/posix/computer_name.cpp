/*
 * Widens the host name byte by byte; the spare last byte keeps it terminated.
 */
#include "platform/os/computer_name.h"

#include <unistd.h>

namespace os {

std::wstring ComputerName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return L"";
  const std::string narrow(name);
  return std::wstring(narrow.begin(), narrow.end());
}

}  // namespace os
