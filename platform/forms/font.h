#pragma once
// A control's font. Height is the character height in pixels (without internal leading).
#include <cstdint>
#include <string>

namespace forms {

// 0x00BBGGRR, as the system stores colours.
using Color = uint32_t;
constexpr Color kBlack = 0x000000;
constexpr Color kRed = 0x0000FF;

struct Font {
  std::wstring face = L"Tahoma";
  int height = 11;
  bool bold = false;
  Color color = kBlack;

  bool operator==(const Font& other) const {
    return face == other.face && height == other.height && bold == other.bold && color == other.color;
  }
};

}  // namespace forms
