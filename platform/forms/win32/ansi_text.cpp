/*
 * Converts text in the system's ANSI code page to UTF-16 with two calls: one measures, the other
 * fills.
 */
#include "platform/forms/ansi_text.h"

#include <windows.h>

namespace forms {

std::wstring AnsiToWide(const std::string& bytes) {
  // MultiByteToWideChar reports a zero size as an error, so empty input is answered here.
  if (bytes.empty()) return L"";
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

}  // namespace forms
