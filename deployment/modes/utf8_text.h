#pragma once
// Window and command-line text as the run log and standard output carry it.
#include <string>

// UTF-8; a UTF-16 surrogate pair (Windows) is one character.
std::string Utf8(const std::wstring& text);
