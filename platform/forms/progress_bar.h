#pragma once
// A progress bar from 0 to 100. In marquee style the window animates a moving block
// every MarqueeInterval milliseconds.
#include "platform/forms/control.h"

namespace forms {

enum class ProgressStyle { Normal, Marquee };

class ProgressBar : public Control {
 public:
  explicit ProgressBar(std::string name) : Control(ControlKind::ProgressBar, std::move(name)) {}

  int Position() const { return position_; }
  void SetPosition(int position) {
    position_ = position;
    Notify(Change::Position);
  }

  // Design properties, read when the window is made.
  ProgressStyle style = ProgressStyle::Normal;
  int marqueeInterval = 10;
  bool smooth = false;
  int step = 10;

 private:
  int position_ = 0;
};

}  // namespace forms
