/*
 * Passes both clock calls to the process's virtual clock, without waiting.
 */
#include "platform/os/clock.h"
#include "sim/sim_clock.h"

namespace sim {

uint64_t ClockNowUs() { return os::VirtualClockUs(); }

void ClockChargeAccess(uint32_t microseconds) { os::AdvanceVirtualClockUs(microseconds); }

}  // namespace sim
