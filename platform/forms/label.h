#pragma once
// A static text. With auto size on (the default) the window fits its text.
#include "platform/forms/control.h"

namespace forms {

class Label : public CaptionedControl {
 public:
  explicit Label(std::string name) : CaptionedControl(ControlKind::Label, std::move(name)) {}

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }

  NotifyEvent OnDblClick;

 protected:
  void DoubleClicked() override {
    if (OnDblClick) OnDblClick(this);
  }

 private:
  bool autoSize_ = true;
};

}  // namespace forms
