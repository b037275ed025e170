#include "sim/ec_channel.h"

#include "flasher/engine/ec_protocol.h"

namespace sim {

EcChannel::EcChannel(const NotebookConfig& config, SpiChip* chip, ViolationLog* log)
    : chip_(*chip),
      log_(*log),
      ackOverride_(config.faults.ackOverride),
      ackDelayUs_(config.faults.ackDelayUs),
      stopsAfterCommandWrites_(config.faults.ecStopsAfterCommandWrites),
      flashEndCommand_(config.flashEndCommand),
      stopped_(config.faults.ecStopsAfterCommandWrites == 0) {}

uint8_t EcChannel::ReadStatus(uint64_t nowUs) {
  DeliverPendingAnswer(nowUs);
  return static_cast<uint8_t>((outputFull_ ? EcStatusOutputFull : 0) | (stopped_ ? EcStatusInputFull : 0));
}

uint8_t EcChannel::ReadData(uint64_t nowUs) {
  DeliverPendingAnswer(nowUs);
  outputFull_ = false;
  return data_;
}

void EcChannel::WriteCommand(uint8_t value, uint64_t nowUs) {
  if (stopped_) return;  // the byte is never taken
  if (flashMode_) {
    FlashModeCommand(value, nowUs);
  } else {
    NormalModeCommand(value, nowUs);
  }
  if (++commandWrites_ == stopsAfterCommandWrites_) stopped_ = true;
}

void EcChannel::WriteData(uint8_t value, uint64_t) {
  if (stopped_) return;
  log_.Record(std::string("ec: data byte ") + HexByte(value) + (flashMode_ ? " in flash mode" : " without a command"));
}

void EcChannel::NormalModeCommand(uint8_t value, uint64_t nowUs) {
  if (value != EcCmdEnterFlashMode) {
    log_.Record("ec: unknown command " + HexByte(value));
    return;
  }
  // An EC that answers anything but the acknowledge has refused flash mode.
  const uint8_t answer = ackOverride_ >= 0 ? static_cast<uint8_t>(ackOverride_) : FlashModeAck;
  flashMode_ = answer == FlashModeAck;
  expect_ = Expect::SubCommand;
  answerPending_ = true;
  pendingAnswer_ = answer;
  pendingAnswerAtUs_ = nowUs + ackDelayUs_;
}

void EcChannel::FlashModeCommand(uint8_t value, uint64_t nowUs) {
  // The byte after 0x02 or 0x03 is an argument, whatever its value.
  if (expect_ != Expect::SubCommand) {
    expect_ = Expect::SubCommand;
    ShiftOut(value, nowUs);
    return;
  }
  switch (value) {
    case FollowCmdStart:
      chip_.Select(nowUs);  // ends an open transaction first
      return;
    case FollowCmdSendCommand:
      expect_ = Expect::SpiOpcode;
      return;
    case FollowCmdSendData:
      expect_ = Expect::SpiData;
      return;
    case FollowCmdReadByte:
      if (!chip_.Selected()) {
        log_.Record("ec: byte read with no open transaction");
        Answer(0xFF);
        return;
      }
      Answer(chip_.Exchange(0xFF, nowUs));
      return;
    case FollowCmdEnd:
      chip_.Deselect(nowUs);
      return;
    default:
      break;
  }
  // A configured end command that shares a sub-command's byte never gets here.
  if (value == EcCmdRomChecksumEnd || value == flashEndCommand_) {
    chip_.Deselect(nowUs);
    flashMode_ = false;
    if (onFlashModeExit_) onFlashModeExit_();
    return;
  }
  log_.Record("ec: unknown flash-mode command " + HexByte(value));
}

void EcChannel::ShiftOut(uint8_t value, uint64_t nowUs) {
  if (!chip_.Selected()) {
    log_.Record("ec: byte " + HexByte(value) + " shifted out with no open transaction");
    return;
  }
  chip_.Exchange(value, nowUs);
}

void EcChannel::Answer(uint8_t value) {
  data_ = value;
  outputFull_ = true;
}

void EcChannel::DeliverPendingAnswer(uint64_t nowUs) {
  if (!answerPending_ || nowUs < pendingAnswerAtUs_) return;
  answerPending_ = false;
  Answer(pendingAnswer_);
}

}  // namespace sim
