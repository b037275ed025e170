#pragma once
// The directory where the port library is installed.
#include <string>

namespace os {

// Windows: the system directory (GetSystemDirectoryA, ANSI, 256-character buffer).
// Native build: a directory chosen by the test or benchmark that runs the code.
std::string SystemDirectory();

#ifndef _WIN32
void SetSystemDirectory(const std::string& path);
#endif

}  // namespace os
