/*
 * Widens text byte by byte, unsigned so that 0xE9 gives U+00E9.
 */
#include "platform/forms/ansi_text.h"

namespace forms {

std::wstring AnsiToWide(const std::string& bytes) {
  std::wstring wide;
  for (unsigned char byte : bytes) wide += static_cast<wchar_t>(byte);
  return wide;
}

}  // namespace forms
