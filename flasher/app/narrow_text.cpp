#include "flasher/app/narrow_text.h"

namespace {
// The buffer is 100 bytes with its terminating zero.
constexpr size_t kMaxNarrowLength = 99;
}  // namespace

std::optional<std::string> NarrowText(const std::wstring& text) {
  const std::wstring converted = text.substr(0, text.find(L'\0'));
  if (converted.size() > kMaxNarrowLength) return std::nullopt;
  std::string narrow;
  for (wchar_t c : converted) {
    if (c > 0xFF) return std::nullopt;
    narrow += static_cast<char>(c);
  }
  return narrow;
}
