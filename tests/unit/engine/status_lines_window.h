#pragma once
// A window that keeps only the status lines a run shows, and how many of them it showed
// while the machine was held up.
#include <string>
#include <vector>

#include "flasher/engine/flash_procedure.h"
#include "platform/os/system_stays_up.h"

namespace enginetest {

class StatusLinesWindow : public FlashRunWindow {
 public:
  std::vector<std::wstring> lines;
  int linesHeldUp = 0;

  void SetStatusCaption(const std::wstring& text) override { caption_ = text; }
  void RepaintStatusLabel() override {}
  void AppendStatusLine() override {
    lines.push_back(caption_);
    linesHeldUp += os::SystemHeldUp() ? 1 : 0;
  }
  void SetProgress(int) override {}
  void ShowPercent(const std::wstring&) override {}
  void RepaintWindow() override {}
  void ShowChecksum(const std::wstring&) override {}
  void ShowEcVersion() override {}
  void Pause(uint32_t) override {}

 private:
  std::wstring caption_;
};

}  // namespace enginetest
