#include "sim/ec_host_interface.h"

#include <utility>

#include "protocol/acpi_ec.h"
#include "protocol/ec_channel.h"

namespace sim {

EcHostInterface::EcHostInterface(std::string name, EcFirmwareState* firmware, ViolationLog* log)
    : name_(std::move(name)), firmware_(*firmware), log_(*log) {}

uint8_t EcHostInterface::ReadStatus(uint64_t nowUs) {
  DeliverPendingAnswer(nowUs);
  return static_cast<uint8_t>((outputFull_ ? EcStatusOutputFull : 0) | (firmware_.halted ? EcStatusInputFull : 0));
}

uint8_t EcHostInterface::ReadData(uint64_t nowUs) {
  DeliverPendingAnswer(nowUs);
  outputFull_ = false;
  return data_;
}

bool EcHostInterface::TakeCommand(uint8_t value) {
  if (awaitingAddress_) {
    log_.Record(name_ + ": command " + HexByte(value) + " while the EC-space read waits for its address");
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

bool EcHostInterface::TakeData(uint8_t value, uint64_t nowUs) {
  if (!awaitingAddress_) return false;
  awaitingAddress_ = false;
  Answer(firmware_.space[value], nowUs + kEcSpaceAnswerUs);
  return true;
}

void EcHostInterface::Answer(uint8_t value, uint64_t atUs) {
  answerPending_ = true;
  pendingAnswer_ = value;
  pendingAnswerAtUs_ = atUs;
}

// The EC firmware puts its answer into the output buffer only once the host has read the
// byte before it: a host that never drained a stale byte takes that one for the answer.
void EcHostInterface::DeliverPendingAnswer(uint64_t nowUs) {
  if (!answerPending_ || nowUs < pendingAnswerAtUs_ || outputFull_) return;
  answerPending_ = false;
  data_ = pendingAnswer_;
  outputFull_ = true;
}

}  // namespace sim
