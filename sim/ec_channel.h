#pragma once
// The EC's side of the command/data port pair: a byte written to the command port is
// taken at once (input-buffer-full clears), an answer waits in the data port with
// output-buffer-full set until it is read. In normal mode the EC knows the flash-mode
// request besides the commands of every host interface (the probe, the EC-space read);
// in flash mode its flash handler relays SPI transactions to the chip.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "sim/ec_host_interface.h"
#include "sim/notebook.h"
#include "sim/spi_chip.h"
#include "sim/violation_log.h"

namespace sim {

class EcChannel {
 public:
  EcChannel(const NotebookConfig& config, SpiChip* chip, EcFirmwareState* firmware, ViolationLog* log);

  uint8_t ReadStatus(uint64_t nowUs);
  uint8_t ReadData(uint64_t nowUs);
  void WriteCommand(uint8_t value, uint64_t nowUs);
  void WriteData(uint8_t value, uint64_t nowUs);

  bool InFlashMode() const { return flashMode_; }
  // Runs each time the EC leaves flash mode on an end command.
  void SetFlashModeExitHandler(std::function<void()> handler) { onFlashModeExit_ = std::move(handler); }

 private:
  enum class Expect { SubCommand, SpiOpcode, SpiData };

  void NormalModeCommand(uint8_t value, uint64_t nowUs);
  void FlashModeCommand(uint8_t value, uint64_t nowUs);
  void ShiftOut(uint8_t value, uint64_t nowUs);

  SpiChip& chip_;
  ViolationLog& log_;
  const int ackOverride_;
  const uint32_t ackDelayUs_;
  const int stopsAfterCommandWrites_;
  const uint8_t flashEndCommand_;

  EcHostInterface host_;
  int commandWrites_ = 0;
  bool flashMode_ = false;
  Expect expect_ = Expect::SubCommand;
  std::function<void()> onFlashModeExit_;
};

}  // namespace sim
