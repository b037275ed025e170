/*
 * Real-time clock counting microseconds from the first call of ClockNowUs; being steady, it never
 * runs backwards.
 */
#include <chrono>

#include "sim/sim_clock.h"

namespace sim {

uint64_t ClockNowUs() {
  static const auto start = std::chrono::steady_clock::now();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

void ClockChargeAccess(uint32_t) {}

}  // namespace sim
