#pragma once
// A push button.
#include "platform/forms/control.h"

namespace forms {

class Button : public CaptionedControl {
 public:
  explicit Button(std::string name) : CaptionedControl(ControlKind::Button, std::move(name)) {}

  NotifyEvent OnClick;
  void Click() {
    if (OnClick) OnClick(this);
  }
};

}  // namespace forms
