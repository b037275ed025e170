#pragma once
// The toolkit's text-to-integer conversion, used for the settings file and the port fields.
//   optional leading blanks, optional '+' or '-', then
//   decimal digits (checked against the signed 32-bit range), or
//   hexadecimal digits after "0x", "0X", "$", "x" or "X" (at most 32 bits, taken as two's
//   complement, so "$FFFFFFFF" is -1);
//   nothing may follow the digits: not even a blank or a line feed.
#include <cstdint>
#include <string>

namespace forms {

// Throws ConversionError "'<text>' is not a valid integer value".
int32_t StrToInt(const std::wstring& text);

// The same rules without the error.
bool TryStrToInt(const std::wstring& text, int32_t* value);

}  // namespace forms
