/*
 * Takes and gives back a run's resources, with one flag per resource so that the destructor undoes
 * only what this scope took.
 */
#include "flasher/engine/flash_run_scope.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/keyboard_gate.h"
#include "platform/os/open_denying_writers.h"
#include "platform/os/system_stays_up.h"
#include "protocol/kbc8042.h"

FlashRunScope::~FlashRunScope() {
  if (keyboardOff_) {
    // The keyboard comes back on before the machine may sleep or shut down again, the reverse of
    // the order in TurnKeyboardOff.
    KbcSendCommand(KbcCmdEnableKeyboard);
    os::ReleaseSystemUp();
  }
  if (halvesAllocated_) {
    for (auto& half : gFlashRun.FlashImage) half.reset();
  }
  if (imageOpen_) {
    std::fclose(gFlashRun.ImageFile);
    gFlashRun.ImageFile = nullptr;
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<uint8_t>().swap(gFlashRun.Image);
  }
}

bool FlashRunScope::OpenImage(const std::optional<std::string>& path) {
  std::FILE* image = path ? os::OpenForReadingDenyingWriters(path->c_str()) : nullptr;
  if (image == nullptr) return false;
  gFlashRun.ImageFile = image;
  imageOpen_ = true;
  return true;
}

void FlashRunScope::AllocateBankHalves() {
  for (auto& half : gFlashRun.FlashImage) half = std::make_unique<uint8_t[]>(HalfSize);
  halvesAllocated_ = true;
}

void FlashRunScope::TurnKeyboardOff() {
  os::HoldSystemUp(SystemHeldUpReason);
  KbcSendCommand(KbcCmdDisableKeyboard);
  keyboardOff_ = true;
}
