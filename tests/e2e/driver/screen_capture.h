#pragma once
// What the screen shows of a window, saved as a 24-bit BMP file.
#include <windows.h>

#include <string>

namespace driver {

bool SaveWindowShot(HWND window, const std::wstring& path);

}  // namespace driver
