#pragma once
// A push button.
#include "platform/forms/control.h"

namespace forms {

class Button : public CaptionedControl {
 public:
  explicit Button(std::string name) : CaptionedControl(ControlKind::Button, std::move(name)) {}

  NotifyEvent OnClick;

 protected:
  void Clicked() override {
    if (OnClick) OnClick(this);
  }
  // A quick second click is a click too (an owner-drawn button reports it as a double click).
  void DoubleClicked() override { Clicked(); }
};

}  // namespace forms
