/*
 * Parses an integer in one pass: blanks, sign, hexadecimal prefix, then digits gathered in a
 * 64-bit magnitude. StrToInt wraps TryStrToInt and turns its false into an exception.
 */
#include "platform/forms/int_conversion.h"

#include "platform/forms/error.h"

namespace forms {
namespace {

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace

bool TryStrToInt(const std::wstring& text, int32_t* value) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == L' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == L'+' || text[i] == L'-')) {
    negative = text[i] == L'-';
    ++i;
  }
  bool hex = false;
  if (i < n && (text[i] == L'$' || text[i] == L'x' || text[i] == L'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) {
    hex = true;
    i += 2;
  }
  // Empty text, a bare sign or a bare prefix such as "0x" ends here, before a missing number could
  // pass as zero.
  if (i == n) return false;

  uint64_t magnitude = 0;
  // The sign widens the decimal range by one: "-2147483648" passes, "2147483648" fails.
  const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  for (; i < n; ++i) {
    const int digit = hex ? HexDigit(text[i]) : (text[i] >= L'0' && text[i] <= L'9' ? text[i] - L'0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    // Checking after each digit keeps the magnitude within 32 bits, so the next multiplication
    // cannot overflow 64.
    if (magnitude > limit) return false;
  }
  uint32_t bits = static_cast<uint32_t>(magnitude);
  // Unsigned negation wraps, so "-$1" gives 0xFFFFFFFF, stored as -1.
  if (negative) bits = 0u - bits;
  *value = static_cast<int32_t>(bits);
  return true;
}

int32_t StrToInt(const std::wstring& text) {
  int32_t value = 0;
  if (!TryStrToInt(text, &value)) throw ConversionError(L"'" + text + L"' is not a valid integer value");
  return value;
}

}  // namespace forms
