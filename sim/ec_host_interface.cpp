/*
 * Models one port pair of the EC as an input buffer and an output buffer whose changes depend on
 * the time passed in with each call. Receive decides whether and when a byte is taken; the caller
 * then hands it to TakeCommand or TakeData, which may queue an answer. No timer runs: a queued
 * answer moves to the output buffer when the host next reads the status or data port after it is
 * due.
 */
#include "sim/ec_host_interface.h"

#include <utility>

#include "protocol/acpi_ec.h"
#include "protocol/ec_channel.h"

namespace sim {

EcHostInterface::EcHostInterface(std::string name, bool flashHandlerPort, const NotebookConfig& config,
                                 EcFirmwareState* firmware, ViolationLog* log)
    : name_(std::move(name)),
      flashHandlerPort_(flashHandlerPort),
      takeDelayUs_(config.ecTakeDelayUs),
      answerDelayUs_(config.ecAnswerDelayUs),
      firmware_(*firmware),
      log_(*log) {}

uint8_t EcHostInterface::ReadStatus(uint64_t nowUs) {
  DeliverPendingAnswer(nowUs);
  // A byte due at 110 shows as input-buffer-full up to 109 and as taken from 110 on.
  const bool inputFull = firmware_.halted || inputHeld_ || nowUs < inputTakenAtUs_;
  return static_cast<uint8_t>((outputFull_ ? EcStatusOutputFull : 0) | (inputFull ? EcStatusInputFull : 0));
}

uint8_t EcHostInterface::ReadData(uint64_t nowUs) {
  DeliverPendingAnswer(nowUs);
  if (!outputFull_) {
    log_.Record(name_ + ": data port read with output-buffer-full clear (got the old byte " + HexByte(data_) + ")");
  }
  // Only the flag is cleared; data_ keeps its value, so a further read without a new answer
  // returns the same byte.
  outputFull_ = false;
  return data_;
}

bool EcHostInterface::Receive(const char* port, uint8_t value, uint64_t nowUs, uint64_t* takenUs) {
  if (firmware_.halted) return false;
  if (!FirmwareServes()) {
    // Unlike the take delay, this does not run out with time; FirmwareStarted clears it.
    inputHeld_ = true;
    return false;
  }
  if (nowUs < inputTakenAtUs_) {
    log_.Record(name_ + ": " + port + " byte " + HexByte(value) + " written while input-buffer-full was set");
  }
  // An early write is logged but still accepted, and the delay starts over: with a delay of 10,
  // writes at 100 and 105 leave the buffer full until 115.
  inputTakenAtUs_ = nowUs + takeDelayUs_;
  *takenUs = inputTakenAtUs_;
  return true;
}

bool EcHostInterface::TakeCommand(uint8_t value) {
  if (awaitingAddress_) {
    log_.Record(name_ + ": command " + HexByte(value) + " while the EC-space read waits for its address");
    // The new command is then handled as usual, so a second read command waits for an address
    // again.
    awaitingAddress_ = false;
  }
  switch (value) {
    case AcpiEcProbeCommand:
      return true;  // taken, nothing to answer
    case EcCmdReadEcSpace:
      awaitingAddress_ = true;
      return true;
    default:
      return false;
  }
}

bool EcHostInterface::TakeData(uint8_t value, uint64_t takenUs) {
  if (!awaitingAddress_) return false;
  // Each read command takes one address; another data byte needs a new command.
  awaitingAddress_ = false;
  Answer(firmware_.space[value], takenUs);
  return true;
}

void EcHostInterface::Answer(uint8_t value, uint64_t takenUs, uint64_t extraDelayUs) {
  if (AnswerUnread()) {
    log_.Record(name_ + ": answer " + HexByte(value) + " overwrites the answer " +
                HexByte(answerPending_ ? pendingAnswer_ : data_) + " the host has not read");
  }
  answerPending_ = true;
  pendingAnswer_ = value;
  // Taken at 110 with an answer delay of 20 and an extra 5, the answer is due at 135.
  pendingAnswerAtUs_ = takenUs + answerDelayUs_ + extraDelayUs;
}

// An answer replaces an unread answer, but waits behind a byte left unread from before
// the host came: a host that never drained that byte takes it for the answer.
void EcHostInterface::DeliverPendingAnswer(uint64_t nowUs) {
  // With an old byte in the buffer, the first data read returns that byte and clears the flag, and
  // the next status or data read brings in the answer if it is due. Halting is not checked, so an
  // answer queued before a halt still arrives.
  if (!answerPending_ || nowUs < pendingAnswerAtUs_ || (outputFull_ && !outputIsAnswer_)) return;
  answerPending_ = false;
  data_ = pendingAnswer_;
  outputFull_ = true;
  outputIsAnswer_ = true;
}

}  // namespace sim
