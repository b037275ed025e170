#pragma once
// The millisecond tick and the plain sleep of the GUI thread.
#include <cstdint>

namespace os {

// Milliseconds of the system tick (wraps after about 49 days, like GetTickCount).
uint32_t TickCountMs();

void SleepMs(uint32_t ms);

#ifndef _WIN32
// The native build can run on a virtual clock instead of the real one: the simulator
// advances it per port access and SleepMs advances it at once, so time limits are
// tested exactly and without waiting.
void UseVirtualClock(bool enabled);
bool VirtualClockInUse();
void AdvanceVirtualClockUs(uint64_t microseconds);
uint64_t VirtualClockUs();
#endif

}  // namespace os
