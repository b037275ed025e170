#include "sim/kbc8042.h"

#include "protocol/kbc8042.h"

namespace sim {
namespace {
constexpr uint8_t kNoKeyData = 0x00;  // no key waits: the output buffer stays empty
}

uint8_t Kbc8042::ReadStatus() const { return stuck_ ? KbcStatusInputFull : 0; }

uint8_t Kbc8042::ReadData() { return kNoKeyData; }

void Kbc8042::WriteCommand(uint8_t value) {
  if (stuck_) return;
  switch (value) {
    case KbcCmdDisableKeyboard:
      keyboardEnabled_ = false;
      return;
    case KbcCmdEnableKeyboard:
      keyboardEnabled_ = true;
      return;
    default:
      log_.Record("kbc: unexpected command " + HexByte(value));
      return;
  }
}

}  // namespace sim
