#pragma once
// The EC's side of the command/data port pair, with the timing of EcHostInterface. In
// normal mode the EC knows the flash-mode request besides the commands of every host
// interface (the probe, the EC-space read); it grants flash mode only while the keyboard
// interface is off, as its firmware cannot serve the keyboard and relay SPI at once. In
// flash mode its flash handler relays SPI transactions to the chip, and only the end
// command its firmware knows brings it back: the EC then restarts its firmware.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "sim/ec_host_interface.h"
#include "sim/kbc8042.h"
#include "sim/notebook.h"
#include "sim/spi_chip.h"
#include "sim/violation_log.h"

namespace sim {

class EcChannel {
 public:
  EcChannel(const NotebookConfig& config, SpiChip* chip, const Kbc8042* keyboard, EcFirmwareState* firmware,
            ViolationLog* log);

  uint8_t ReadStatus(uint64_t nowUs);
  uint8_t ReadData(uint64_t nowUs);
  void WriteCommand(uint8_t value, uint64_t nowUs);
  void WriteData(uint8_t value, uint64_t nowUs);

  bool InFlashMode() const { return firmware_.flashMode; }
  // Runs each time the EC leaves flash mode on an end command, with the time it took it.
  void SetFlashModeExitHandler(std::function<void(uint64_t takenUs)> handler) {
    onFlashModeExit_ = std::move(handler);
  }
  void FirmwareStarted() { host_.FirmwareStarted(); }

 private:
  enum class Expect { SubCommand, SpiOpcode, SpiData };

  void NormalModeCommand(uint8_t value, uint64_t takenUs);
  void FlashModeCommand(uint8_t value, uint64_t takenUs);
  void ShiftOut(uint8_t value, uint64_t takenUs);

  SpiChip& chip_;
  const Kbc8042& keyboard_;
  ViolationLog& log_;
  const int ackOverride_;
  const uint32_t ackDelayUs_;
  const int stopsAfterCommandWrites_;
  const uint8_t flashEndCommand_;

  EcFirmwareState& firmware_;
  EcHostInterface host_;
  int commandWrites_ = 0;
  Expect expect_ = Expect::SubCommand;
  std::function<void(uint64_t takenUs)> onFlashModeExit_;
};

}  // namespace sim
