/*
 * Polls a port until the masked bits reach the wanted state or the time limit passes.
 */
#include "flasher/engine/timed_status_poll.h"

#include "flasher/engine/port_access.h"
#include "platform/os/clock.h"
#include "platform/os/while_waiting.h"

namespace {
const uint32_t kProcessStartTick = os::TickCountMs();
}

// Unsigned subtraction survives a tick wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
int32_t ProcessClockMs() { return static_cast<int32_t>(os::TickCountMs() - kProcessStartTick); }

bool TimedStatusPoll(uint16_t port, uint8_t mask, BitState wanted, uint32_t limitMs) {
  const int32_t start = ProcessClockMs();
  for (;;) {
    // Every wait of the byte channel, the handshake and the gates comes through here.
    os::WhileWaiting();
    // Taken before the read, so a time-out rests on a status read after the limit had passed.
    const int32_t now = ProcessClockMs();
    const bool isSet = (PortRead8(port) & mask) != 0;
    if (isSet == (wanted == BitState::Set)) return true;
    if (now - start >= static_cast<int32_t>(limitMs)) return false;
  }
}
