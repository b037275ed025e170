#pragma once
// What a flash run or a checksum tool holds while it works: the image file, the bank
// halves and the keyboard interface switched off. Each user takes only what it needs, in
// the order its traffic needs; the scope gives back what it took on every way out.
#include <optional>
#include <string>

class FlashRunScope {
 public:
  FlashRunScope() = default;
  FlashRunScope(const FlashRunScope&) = delete;
  FlashRunScope& operator=(const FlashRunScope&) = delete;
  // Turns the keyboard on again, releases the halves and closes the file, each only when
  // this scope took it.
  ~FlashRunScope();

  // Opens the image as gFlashRun.ImageFile; false when there is no path or no such file.
  bool OpenImage(const std::optional<std::string>& path);
  // Allocates gFlashRun.FlashImage.
  void AllocateBankHalves();
  void TurnKeyboardOff();

 private:
  bool imageOpen_ = false;
  bool halvesAllocated_ = false;
  bool keyboardOff_ = false;
};
