#pragma once
// The GUI thread's long waits (the status polls of the hardware, the pauses between status
// texts) call WhileWaiting. Every WaitHandlerIntervalMs of the tick at most it calls the
// handler the window layer installed, which answers what the system and other programs
// send the window, so that a run of many seconds never leaves it "Not Responding".
#include <cstdint>

namespace os {

constexpr uint32_t WaitHandlerIntervalMs = 50;
// The longest slice of a pause before the handler gets its turn.
constexpr uint32_t PauseSliceMs = 50;

// nullptr: none.
void SetWaitHandler(void (*handler)());
void WhileWaiting();

// SleepMs(ms), slept in slices with WhileWaiting after each.
void PauseAnswering(uint32_t ms);

}  // namespace os
