/*
 * Two time sources behind one set of calls: the steady clock with real sleeping, or a virtual
 * count that moves only when code sleeps or advances it. Callers of TickCountMs and SleepMs need
 * not know which is on.
 */
#include "platform/os/clock.h"

#include <chrono>
#include <thread>

namespace os {
namespace {
struct VirtualClock {
  bool inUse = false;
  uint64_t microseconds = 0;
};
VirtualClock gVirtualClock;
}  // namespace

uint32_t TickCountMs() {
  if (gVirtualClock.inUse) return static_cast<uint32_t>(gVirtualClock.microseconds / 1000);
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// Under the virtual clock this returns at once; widening first keeps 5,000,000 ms from overflowing
// 32 bits.
void SleepMs(uint32_t ms) {
  if (gVirtualClock.inUse) {
    gVirtualClock.microseconds += uint64_t{ms} * 1000;
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void UseVirtualClock(bool enabled) { gVirtualClock.inUse = enabled; }
bool VirtualClockInUse() { return gVirtualClock.inUse; }
void AdvanceVirtualClockUs(uint64_t microseconds) { gVirtualClock.microseconds += microseconds; }
uint64_t VirtualClockUs() { return gVirtualClock.microseconds; }

}  // namespace os
