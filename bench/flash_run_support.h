#pragma once
// What a whole flash run on the simulator needs besides the notebook: an image file and a
// window nobody looks at.
#include <cstdint>
#include <cstdio>

#include "flasher/engine/flash_procedure.h"
#include "sim/chip_models.h"

namespace bench {

// The image size a run on the model uses: the wanted one, or the chip's own size when it is
// smaller (the 64 KB small-page part), since a run refuses an image larger than the chip.
uint32_t ImageSizeOn(sim::ChipModel model, uint32_t wanted);

// A temporary file of pseudo-random bytes, rewound.
std::FILE* ImageFile(uint32_t size);

// Window updates cost nothing; the run's pauses are added up, not slept.
class UnseenWindow : public FlashRunWindow {
 public:
  void SetStatusCaption(const std::wstring&) override {}
  void RepaintStatusLabel() override {}
  void AppendStatusLine() override {}
  void SetProgress(int) override {}
  void ShowPercent(const std::wstring&) override {}
  void RepaintWindow() override {}
  void ShowChecksum(const std::wstring&) override {}
  void ShowEcVersion() override {}
  void Pause(uint32_t ms) override { pausedMs += ms; }

  uint64_t pausedMs = 0;
};

}  // namespace bench
