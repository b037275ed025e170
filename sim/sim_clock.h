#pragma once
// The simulator's sense of time. The native build runs on the process's virtual clock,
// which every port access moves on, so busy times and late answers are exact and cost
// no waiting; the Windows DLL runs on real time, as the hardware it stands for does.
#include <cstdint>

namespace sim {

uint64_t ClockNowUs();

// Called once per port access; the real-time clock ignores it.
void ClockChargeAccess(uint32_t microseconds);

}  // namespace sim
