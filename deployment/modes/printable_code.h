#pragma once
// A BIOS board or model code as a line of the run log or the output shows it: a code
// flash.dll left empty or filled with other bytes still gives a readable line.
#include <string>

inline std::string PrintableCode(std::string code) {
  for (char& c : code) {
    if (c < ' ' || c > '~') c = '?';
  }
  return code;
}
