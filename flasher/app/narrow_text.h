#pragma once
// Window text to the 8-bit text of file names and the settings file.
#include <optional>
#include <string>

// The text up to its first NUL, as a C string holds it: each character from U+0001 to
// U+00FF becomes the byte of the same value. When that part is longer than 99 characters
// or has a character above U+00FF, there is no 8-bit form: nullopt, and the caller takes
// its "cannot open" path.
std::optional<std::string> NarrowText(const std::wstring& text);
