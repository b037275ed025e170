#pragma once
// What each of the EC's two host interfaces (the channel, the ACPI EC ports) does in
// normal mode: the status bits, the output buffer the host reads through the data port,
// the probe command, and the EC-space read whose address follows it as a data byte. Both
// interfaces belong to one EC: they share its EC space, and a halted EC answers on none.
#include <cstdint>
#include <string>

#include "sim/notebook.h"
#include "sim/violation_log.h"

namespace sim {

// The EC firmware answers an EC-space read this long after its address arrives, as it
// serves the host from its main loop; a host that reads the data port before
// output-buffer-full shows gets a stale byte.
constexpr uint32_t kEcSpaceAnswerUs = 10;

struct EcFirmwareState {
  ByteSpace space{};
  bool halted = false;  // stopped taking bytes: input-buffer-full for good
};

class EcHostInterface {
 public:
  // `name` prefixes what the violation log records ("ec", "acpi ec").
  EcHostInterface(std::string name, EcFirmwareState* firmware, ViolationLog* log);

  uint8_t ReadStatus(uint64_t nowUs);
  // Clears output-buffer-full.
  uint8_t ReadData(uint64_t nowUs);

  // The probe and the EC-space read; false for any other command byte, which the caller
  // knows or records. Any command ends a read still waiting for its address.
  bool TakeCommand(uint8_t value);
  // The address of an EC-space read; false when no read waits for one.
  bool TakeData(uint8_t value, uint64_t nowUs);

  // Puts a byte into the output buffer at the given time.
  void Answer(uint8_t value, uint64_t atUs);
  // A byte the host has not read sits in the output buffer now.
  void LeaveUnread(uint8_t value) {
    data_ = value;
    outputFull_ = true;
  }

  bool Halted() const { return firmware_.halted; }
  void Halt() { firmware_.halted = true; }

 private:
  void DeliverPendingAnswer(uint64_t nowUs);

  const std::string name_;
  EcFirmwareState& firmware_;
  ViolationLog& log_;
  bool awaitingAddress_ = false;
  uint8_t data_ = 0;
  bool outputFull_ = false;
  bool answerPending_ = false;
  uint8_t pendingAnswer_ = 0;
  uint64_t pendingAnswerAtUs_ = 0;
};

}  // namespace sim
