#pragma once
// What a flash run or a checksum tool holds while it works: a clean failure record, the
// image file, the bank halves, and the keyboard interface switched off with the machine held
// up meanwhile. Each user takes only what it needs, in the order its traffic needs; the
// scope gives back what it took on every way out.
#include <optional>
#include <string>

#include "flasher/engine/run_failure.h"

// Shown by the system to a user who tries to log off or shut down during a run.
constexpr const wchar_t* SystemHeldUpReason =
    L"Updating the embedded controller firmware. Do not turn off the computer.";

class FlashRunScope {
 public:
  FlashRunScope() = default;
  FlashRunScope(const FlashRunScope&) = delete;
  FlashRunScope& operator=(const FlashRunScope&) = delete;
  // Turns the keyboard on again and lets the machine go, releases the halves, closes the
  // file and drops the run's copy of it, each only when this scope took it; then gives the
  // enclosing scope its failure record back.
  ~FlashRunScope();

  // Opens the image as gFlashRun.ImageFile, so that no other process can write it while it
  // is open; false when there is no path or no such file.
  bool OpenImage(const std::optional<std::string>& path);
  // Allocates gFlashRun.FlashImage.
  void AllocateBankHalves();
  // Holds the machine up (no sleep, no shutdown) from before the keyboard-off command on.
  void TurnKeyboardOff();

 private:
  RunFailureScope failures_;
  bool imageOpen_ = false;
  bool halvesAllocated_ = false;
  bool keyboardOff_ = false;
};
