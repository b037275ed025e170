/*
 * Simulates the EC's channel by sending each byte the host interface accepts to the normal-mode or
 * the flash-mode handler, as the shared firmware state says. In flash mode a small state machine
 * tells sub-commands from their arguments and turns them into chip transactions: select, exchange
 * bytes, deselect. Effects carry the time the EC takes the byte, not the time the host wrote it.
 * Answers go back through the host interface, where the host finds them by polling the status and
 * reading the data port.
 */
#include "sim/ec_channel.h"

#include "protocol/ec_channel.h"

namespace sim {

EcChannel::EcChannel(const NotebookConfig& config, SpiChip* chip, const Kbc8042* keyboard, EcFirmwareState* firmware,
                     ViolationLog* log)
    : chip_(*chip),
      keyboard_(*keyboard),
      log_(*log),
      ackOverride_(config.faults.ackOverride),
      ackDelayUs_(config.faults.ackDelayUs),
      stopsAfterCommandWrites_(config.faults.ecStopsAfterCommandWrites),
      flashEndCommand_(config.flashEndCommand),
      firmware_(*firmware),
      host_("ec", true, config, firmware, log) {
  // A limit of zero must halt here, as the count in WriteCommand is compared only after a command
  // was taken.
  if (stopsAfterCommandWrites_ == 0) host_.Halt();
  // Left as an old byte rather than an answer, so a real answer has to wait until the host reads
  // it.
  if (config.faults.staleOutputByte >= 0) host_.LeaveUnread(static_cast<uint8_t>(config.faults.staleOutputByte));
}

uint8_t EcChannel::ReadStatus(uint64_t nowUs) { return host_.ReadStatus(nowUs); }

uint8_t EcChannel::ReadData(uint64_t nowUs) { return host_.ReadData(nowUs); }

void EcChannel::WriteCommand(uint8_t value, uint64_t nowUs) {
  uint64_t takenUs = 0;
  if (!host_.Receive("command", value, nowUs, &takenUs)) return;
  if (firmware_.flashMode) {
    FlashModeCommand(value, takenUs);
  } else {
    NormalModeCommand(value, takenUs);
  }
  // Only commands the EC took are counted, and the check comes after the handling: with a limit of
  // 3, the third command still takes effect and the fourth is not taken.
  if (++commandWrites_ == stopsAfterCommandWrites_) host_.Halt();
}

void EcChannel::WriteData(uint8_t value, uint64_t nowUs) {
  uint64_t takenUs = 0;
  if (!host_.Receive("data", value, nowUs, &takenUs)) return;
  // In flash mode the byte is not offered as an EC-space address, so it ends in the log.
  if (!firmware_.flashMode && host_.TakeData(value, takenUs)) return;
  log_.Record(std::string("ec: data byte ") + HexByte(value) +
              (firmware_.flashMode ? " in flash mode" : " without a command"));
}

void EcChannel::NormalModeCommand(uint8_t value, uint64_t takenUs) {
  if (host_.TakeCommand(value)) return;
  if (value != EcCmdEnterFlashMode) {
    log_.Record("ec: unknown command " + HexByte(value));
    return;
  }
  // The keyboard state is checked at the time the EC takes the byte, which is later than the write
  // by the take delay.
  if (keyboard_.KeyboardEnabled(takenUs)) {
    log_.Record("ec: flash mode requested while the keyboard interface is on: refused, no answer");
    return;
  }
  // An EC that answers anything but the acknowledge has refused flash mode.
  const uint8_t answer = ackOverride_ >= 0 ? static_cast<uint8_t>(ackOverride_) : FlashModeAck;
  firmware_.flashMode = answer == FlashModeAck;
  // A new flash-mode session starts on a sub-command, even if the last one ended differently.
  expect_ = Expect::SubCommand;
  host_.Answer(answer, takenUs, ackDelayUs_);
}

void EcChannel::FlashModeCommand(uint8_t value, uint64_t takenUs) {
  // The byte after 0x02 or 0x03 is an argument, whatever its value.
  if (expect_ != Expect::SubCommand) {
    // Reset first, since the prefix covers one byte only. A JEDEC ID query arrives as 0x01, 0x02,
    // 0x9F, then 0x04 for each byte to read, then 0x05; a 0x05 right after 0x03 would be shifted
    // out as data instead of ending the transaction.
    expect_ = Expect::SubCommand;
    ShiftOut(value, takenUs);
    return;
  }
  switch (value) {
    case FollowCmdStart:
      chip_.Select(takenUs);  // ends an open transaction first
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
        // Still answered, so a host that polls for output-buffer-full gets a byte and does not
        // time out.
        host_.Answer(0xFF, takenUs);
        return;
      }
      // SPI shifts both ways at once, so a filler byte goes out to clock the chip's byte in.
      host_.Answer(chip_.Exchange(0xFF, takenUs), takenUs);
      return;
    case FollowCmdEnd:
      chip_.Deselect(takenUs);
      return;
    default:
      break;
  }
  // A configured end command that shares a sub-command's byte never gets here. Any other
  // byte, the other tool's end command included, leaves the EC in flash mode.
  if (value == flashEndCommand_) {
    chip_.Deselect(takenUs);
    // Cleared before the handler runs, so InFlashMode already returns false inside it.
    firmware_.flashMode = false;
    if (onFlashModeExit_) onFlashModeExit_(takenUs);
    return;
  }
  log_.Record("ec: unknown flash-mode command " + HexByte(value) + ", flash mode stays on (it ends only on " +
              HexByte(flashEndCommand_) + ")");
}

void EcChannel::ShiftOut(uint8_t value, uint64_t takenUs) {
  if (!chip_.Selected()) {
    log_.Record("ec: byte " + HexByte(value) + " shifted out with no open transaction");
    return;
  }
  chip_.Exchange(value, takenUs);
}

}  // namespace sim
