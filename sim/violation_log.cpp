/*
 * Formats a byte in fixed width, so 5 becomes 0x05.
 */
#include "sim/violation_log.h"

#include <cstdio>

namespace sim {

std::string HexByte(uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

}  // namespace sim
