#pragma once
// The 8042 keyboard controller as far as the flasher uses it: its status port with the
// output-buffer-full and input-buffer-full bits, its data port, and the commands that switch
// the keyboard interface off and on.
//
// Like the EC, it is a slow microcontroller: a command sits in the input buffer
// (input-buffer-full) until the controller takes it a while after the write, and only then
// does it act. A command written into a full input buffer replaces the one waiting there,
// which is what a host that skips the wait does, so it is recorded as a violation.
//
// A keystroke leaves its byte in the output buffer (output-buffer-full) until the host reads
// the data port: one waits when the machine starts, and another once the controller has taken
// the command that switches the keyboard interface back on, as the user goes on typing. The
// data port keeps its last byte: a read with output-buffer-full clear gives that byte again.
#include <cstdint>
#include <optional>

#include "sim/notebook.h"
#include "sim/violation_log.h"

namespace sim {

class Kbc8042 {
 public:
  Kbc8042(const NotebookConfig& config, ViolationLog* log);

  uint8_t ReadStatus(uint64_t nowUs);
  // Clears output-buffer-full.
  uint8_t ReadData(uint64_t nowUs);
  void WriteCommand(uint8_t value, uint64_t nowUs);

  // Whether the keyboard interface is on at that moment: a command waiting in the input
  // buffer counts from the moment the controller takes it.
  bool KeyboardEnabled(uint64_t atUs) const;

 private:
  // Carries out a command whose time has come.
  void TakeCommand(uint64_t nowUs);
  void Keystroke();

  const bool stuck_;  // the input buffer never empties: no command is ever taken
  const uint32_t takeDelayUs_;
  const std::optional<uint8_t> keyByte_;
  ViolationLog& log_;
  bool keyboardEnabled_ = true;
  std::optional<uint8_t> waitingCommand_;
  uint64_t commandTakenAtUs_ = 0;
  uint8_t data_ = 0x00;
  bool outputFull_ = false;
};

}  // namespace sim
