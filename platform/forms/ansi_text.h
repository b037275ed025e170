#pragma once
// 8-bit text from files to the wide text of windows, through the system's ANSI code page.
// The native build has no code page of its own and maps each byte to the character of the
// same value (Latin-1), so its tests see every byte.
#include <string>

namespace forms {

std::wstring AnsiToWide(const std::string& bytes);

}  // namespace forms
