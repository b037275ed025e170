#pragma once
// The progress marks the verify and the byte-at-a-time programming write to the console.
#include <cstdint>
#include <cstdio>

#include "flasher/engine/flash_run_state.h"

// One mark (byte 219) at offsets 0, 3276, ... 32760 of each half: eleven per half.
inline void PrintProgressMark(uint32_t bankOffset) {
  constexpr uint32_t kProgressStep = 3276;
  constexpr unsigned char kProgressChar = 219;
  if (bankOffset % HalfSize % kProgressStep == 0) std::printf("%c", kProgressChar);
}
