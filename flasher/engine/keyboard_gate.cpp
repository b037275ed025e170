#include "flasher/engine/keyboard_gate.h"

#include "flasher/engine/port_access.h"
#include "flasher/engine/timed_status_poll.h"
#include "protocol/kbc8042.h"

bool KbcSendCommand(uint8_t command) {
  // Flush: the wait is on the input-buffer bit, and the data port is read whatever it showed.
  TimedStatusPoll(KbcStatusPort, KbcStatusInputFull, BitState::Clear, KbcPollLimitMs);
  PortRead8(KbcDataPort);
  TimedStatusPoll(KbcStatusPort, KbcStatusInputFull, BitState::Clear, KbcPollLimitMs);
  PortWrite8(KbcCommandPort, command);
  return TimedStatusPoll(KbcStatusPort, KbcStatusInputFull, BitState::Clear, KbcPollLimitMs);
}
