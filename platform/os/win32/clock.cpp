/*
 * Forwards to Windows; the tick wraps to zero after about 49.7 days.
 */
#include "platform/os/clock.h"

#include <windows.h>

namespace os {

uint32_t TickCountMs() { return GetTickCount(); }

void SleepMs(uint32_t ms) { Sleep(ms); }

}  // namespace os
