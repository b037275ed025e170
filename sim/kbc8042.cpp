/*
 * Models the keyboard controller without a timer: each port access first carries out a waiting
 * command whose time has come, then does its own work. One waiting command and one output byte are
 * all the state the ports share.
 */
#include "sim/kbc8042.h"

#include "protocol/kbc8042.h"

namespace sim {
namespace {
constexpr uint8_t kStatusOutputFull = 0x01;
}

Kbc8042::Kbc8042(const NotebookConfig& config, ViolationLog* log)
    : stuck_(config.faults.kbcStuck),
      takeDelayUs_(config.kbcTakeDelayUs),
      keyByte_(config.kbcKeyByte),
      log_(*log) {
  Keystroke();
}

uint8_t Kbc8042::ReadStatus(uint64_t nowUs) {
  TakeCommand(nowUs);
  const bool inputFull = stuck_ || waitingCommand_.has_value();
  return static_cast<uint8_t>((outputFull_ ? kStatusOutputFull : 0) | (inputFull ? KbcStatusInputFull : 0));
}

uint8_t Kbc8042::ReadData(uint64_t nowUs) {
  TakeCommand(nowUs);
  outputFull_ = false;
  return data_;
}

void Kbc8042::WriteCommand(uint8_t value, uint64_t nowUs) {
  if (stuck_) return;  // the host's timed waits give up on it and write anyway
  TakeCommand(nowUs);
  if (waitingCommand_) {
    log_.Record("kbc: command " + HexByte(value) + " written while input-buffer-full was set (" +
                HexByte(*waitingCommand_) + " not yet taken)");
  }
  waitingCommand_ = value;
  commandTakenAtUs_ = nowUs + takeDelayUs_;
  // With a take delay of 0 the command is already due and acts within the write itself.
  TakeCommand(nowUs);
}

bool Kbc8042::KeyboardEnabled(uint64_t atUs) const {
  // Being const, this works out the effect of a due command without taking it: one written at 100
  // with a delay of 50 counts from 150 on.
  if (waitingCommand_ && atUs >= commandTakenAtUs_) {
    if (*waitingCommand_ == KbcCmdDisableKeyboard) return false;
    if (*waitingCommand_ == KbcCmdEnableKeyboard) return true;
  }
  return keyboardEnabled_;
}

void Kbc8042::TakeCommand(uint64_t nowUs) {
  if (!waitingCommand_ || nowUs < commandTakenAtUs_) return;
  const uint8_t command = *waitingCommand_;
  waitingCommand_.reset();
  switch (command) {
    case KbcCmdDisableKeyboard:
      keyboardEnabled_ = false;
      return;
    case KbcCmdEnableKeyboard:
      keyboardEnabled_ = true;
      Keystroke();
      return;
    default:
      log_.Record("kbc: unexpected command " + HexByte(command));
      return;
  }
}

void Kbc8042::Keystroke() {
  // Nothing is typed while the keyboard is off, so the enable command must set the flag before it
  // calls this.
  if (!keyByte_ || !keyboardEnabled_) return;
  data_ = *keyByte_;
  outputFull_ = true;
}

}  // namespace sim
