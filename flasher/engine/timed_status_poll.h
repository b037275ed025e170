#pragma once
// The millisecond clock of the process and the bounded poll of one status bit.
#include <cstdint>

// Milliseconds since the process started, from the system tick.
int32_t ProcessClockMs();

enum class BitState { Clear, Set };

// Polls `port` until (status & mask) is in the wanted state. The clock is read before
// the port on each pass and the status is tested before the time, so a bit that turns
// right on the pass where the limit is reached still counts. At least one read happens.
bool TimedStatusPoll(uint16_t port, uint8_t mask, BitState wanted, uint32_t limitMs);
