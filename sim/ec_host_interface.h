#pragma once
// What each of the EC's two host interfaces (the channel, the ACPI EC ports) does in
// normal mode: the status bits, the output buffer the host reads through the data port,
// the probe command, and the EC-space read whose address follows it as a data byte. Both
// interfaces belong to one EC: they share its EC space, and a halted EC answers on none.
//
// The EC is a slow microcontroller: a byte the host writes sits in the input buffer
// (input-buffer-full) until the EC takes it, and an answer appears in the output buffer a
// while after the EC took the request. A write into a full input buffer, an answer that
// replaces one the host has not read and a data read with output-buffer-full clear are
// what a host that skips a wait does, so they are recorded as violations.
//
// Only the firmware takes a byte out of the input buffer. In flash mode it runs nothing but
// the flash handler, which serves the channel alone; between the end command and its start
// it runs nothing at all. A byte written to an interface it does not serve stays there,
// input-buffer-full set, until the firmware starts, which forgets it.
#include <cstdint>
#include <string>

#include "sim/notebook.h"
#include "sim/violation_log.h"

namespace sim {

struct EcFirmwareState {
  ByteSpace space{};
  bool halted = false;      // stopped taking bytes: input-buffer-full for good
  bool flashMode = false;   // the flash handler runs: only the channel is served
  bool restarting = false;  // left flash mode, not started yet: nothing is served
};

class EcHostInterface {
 public:
  // `name` prefixes what the violation log records ("ec", "acpi ec"); the flash handler
  // serves the interface that is `flashHandlerPort`.
  EcHostInterface(std::string name, bool flashHandlerPort, const NotebookConfig& config, EcFirmwareState* firmware,
                  ViolationLog* log);

  uint8_t ReadStatus(uint64_t nowUs);
  // Clears output-buffer-full.
  uint8_t ReadData(uint64_t nowUs);

  // A byte written to the command or data port (`port` names it in the log): false when
  // the EC is halted or its firmware does not serve this interface now, so the byte is
  // never taken, else true with the time at which the EC takes it. A write the EC does not
  // take is not recorded: the host's timed waits give up on it and write anyway.
  bool Receive(const char* port, uint8_t value, uint64_t nowUs, uint64_t* takenUs);

  // The probe and the EC-space read; false for any other command byte, which the caller
  // knows or records. Any command ends a read still waiting for its address.
  bool TakeCommand(uint8_t value);
  // The address of an EC-space read; false when no read waits for one.
  bool TakeData(uint8_t value, uint64_t takenUs);

  // The answer to a request the EC took at `takenUs`; it appears after the answer delay
  // plus `extraDelayUs`.
  void Answer(uint8_t value, uint64_t takenUs, uint64_t extraDelayUs = 0);
  // A byte the host has not read sits in the output buffer now.
  void LeaveUnread(uint8_t value) {
    data_ = value;
    outputFull_ = true;
    outputIsAnswer_ = false;
  }

  bool Halted() const { return firmware_.halted; }
  void Halt() { firmware_.halted = true; }

  // The firmware starts afresh: a byte it never took and a read still waiting for its
  // address are gone.
  void FirmwareStarted() {
    inputHeld_ = false;
    awaitingAddress_ = false;
  }

 private:
  bool AnswerUnread() const { return answerPending_ || (outputFull_ && outputIsAnswer_); }
  void DeliverPendingAnswer(uint64_t nowUs);

  bool FirmwareServes() const {
    return !firmware_.restarting && (!firmware_.flashMode || flashHandlerPort_);
  }

  const std::string name_;
  const bool flashHandlerPort_;
  const uint32_t takeDelayUs_;
  const uint32_t answerDelayUs_;
  EcFirmwareState& firmware_;
  ViolationLog& log_;
  bool awaitingAddress_ = false;
  bool inputHeld_ = false;  // a byte no running firmware takes
  uint64_t inputTakenAtUs_ = 0;
  uint8_t data_ = 0;
  bool outputFull_ = false;
  bool outputIsAnswer_ = false;  // not a byte left unread from before the host came
  bool answerPending_ = false;
  uint8_t pendingAnswer_ = 0;
  uint64_t pendingAnswerAtUs_ = 0;
};

}  // namespace sim
