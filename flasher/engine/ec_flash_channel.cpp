/*
 * Exchanges bytes with the EC by polling its status port around port reads and writes. Sends and
 * reads go through EcWaitStatus, which records a time-out and from then on refuses at once, so a
 * silent EC costs one full wait and not one per byte. The follow-mode transfers are built on these
 * calls, while the handshake and the drain work the ports directly.
 */
#include "flasher/engine/ec_flash_channel.h"

#include "flasher/engine/port_access.h"
#include "flasher/engine/run_failure.h"
#include "flasher/engine/timed_status_poll.h"
#include "protocol/ec_channel.h"

EcChannelState gEcChannel;

namespace {

uint16_t Port(uint32_t variable) { return static_cast<uint16_t>(variable & 0xFFFF); }

bool EcWaitStatus(uint8_t mask, BitState wanted) {
  if (EcStoppedAnswering()) return false;
  if (TimedStatusPoll(Port(gEcChannel.StatusPort), mask, wanted, EcByteWaitLimitMs)) return true;
  RecordTimeout(RunTimeout::EcNotAnswering);
  return false;
}

bool EcWrite(uint32_t portVariable, uint8_t value) {
  // Waits both before the write, so as not to overrun a byte still pending, and after it, so that
  // true means the EC took this one.
  if (!EcWaitInputEmpty()) return false;
  PortWrite8(Port(portVariable), value);
  return EcWaitInputEmpty();
}

}  // namespace

bool EcWaitOutputFull() { return EcWaitStatus(EcStatusOutputFull, BitState::Set); }

bool EcWaitInputEmpty() { return EcWaitStatus(EcStatusInputFull, BitState::Clear); }

bool EcSendCommand(uint8_t command) { return EcWrite(gEcChannel.CommandPort, command); }

bool EcSendData(uint8_t data) { return EcWrite(gEcChannel.DataPort, data); }

uint8_t EcReadData() {
  // 0xFF can also be real data; only the run's failure record tells a time-out apart.
  if (!EcWaitOutputFull()) return 0xFF;
  return PortRead8(Port(gEcChannel.DataPort));
}

void EcDrainOutput() {
  if (PortRead8(Port(gEcChannel.StatusPort)) & EcStatusOutputFull) PortRead8(Port(gEcChannel.DataPort));
}

bool FollowStart() { return EcSendCommand(FollowCmdStart); }

bool FollowSendCommand(uint8_t opcode) {
  return EcSendCommand(FollowCmdSendCommand) && EcSendCommand(opcode);
}

bool FollowSendData(uint8_t data) { return EcSendCommand(FollowCmdSendData) && EcSendCommand(data); }

uint8_t FollowReadByte() {
  if (!EcSendCommand(FollowCmdReadByte)) return 0xFF;
  return EcReadData();
}

bool FollowEnd() { return EcSendCommand(FollowCmdEnd); }

bool EnterFlashMode(uint8_t* answer) {
  const uint16_t status = Port(gEcChannel.StatusPort);
  // Polls directly, without EcWaitStatus, so that a refused handshake records no time-out here;
  // the three waits last about 900 ms at most.
  TimedStatusPoll(status, EcStatusInputFull, BitState::Clear, FlashModePollLimitMs);
  PortWrite8(Port(gEcChannel.CommandPort), EcCmdEnterFlashMode);
  TimedStatusPoll(status, EcStatusInputFull, BitState::Clear, FlashModePollLimitMs);
  const bool answered = TimedStatusPoll(status, EcStatusOutputFull, BitState::Set, FlashModePollLimitMs);
  *answer = PortRead8(Port(gEcChannel.DataPort));
  return answered && *answer == FlashModeAck;
}
