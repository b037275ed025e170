#pragma once
// The 8042 keyboard controller as far as the flasher uses it: the input-buffer-full bit
// of its status port and the commands that switch the keyboard interface off and on.
#include <cstdint>

#include "sim/violation_log.h"

namespace sim {

class Kbc8042 {
 public:
  Kbc8042(bool stuck, ViolationLog* log) : stuck_(stuck), log_(*log) {}

  uint8_t ReadStatus() const;
  uint8_t ReadData();
  void WriteCommand(uint8_t value);

  bool KeyboardEnabled() const { return keyboardEnabled_; }

 private:
  const bool stuck_;  // the input buffer never empties: no command is ever taken
  ViolationLog& log_;
  bool keyboardEnabled_ = true;
};

}  // namespace sim
