/*
 * Lets long waits call an installed handler at limited intervals; PauseAnswering sleeps in slices
 * and offers it a turn after each.
 */
#include "platform/os/while_waiting.h"

#include <algorithm>

#include "platform/os/clock.h"

namespace os {
namespace {

struct WaitHook {
  void (*handler)() = nullptr;
  uint32_t lastCallMs = 0;
};
WaitHook gWaitHook;

}  // namespace

void SetWaitHandler(void (*handler)()) { gWaitHook = WaitHook{handler, TickCountMs()}; }

void WhileWaiting() {
  if (!gWaitHook.handler) return;
  const uint32_t now = TickCountMs();
  // Unsigned subtraction survives the tick's wrap: from 0xFFFFFFF0 to 0x30 is 64 ms.
  if (now - gWaitHook.lastCallMs < WaitHandlerIntervalMs) return;
  // Set before the call, so a handler that itself waits does not re-enter at once.
  gWaitHook.lastCallMs = now;
  gWaitHook.handler();
}

void PauseAnswering(uint32_t ms) {
  while (ms > 0) {
    // 120 ms is slept as 50, 50 and 20.
    const uint32_t slice = std::min(ms, PauseSliceMs);
    SleepMs(slice);
    ms -= slice;
    WhileWaiting();
  }
}

}  // namespace os
