#include "flasher/app/narrow_text.h"

namespace {
// The buffer is 100 bytes with its terminating zero.
constexpr size_t kMaxNarrowLength = 99;
}  // namespace

std::optional<std::string> NarrowText(const std::wstring& text) {
  if (text.size() > kMaxNarrowLength) return std::nullopt;
  std::string narrow;
  for (wchar_t c : text) {
    if (c < 1 || c > 0xFF) return std::nullopt;
    narrow += static_cast<char>(c);
  }
  return narrow;
}
