#pragma once
// A check box. Setting Checked from code raises OnClick when the state changes, as a
// click by the user does; setting the state it already has raises nothing.
#include "platform/forms/control.h"

namespace forms {

class CheckBox : public CaptionedControl {
 public:
  explicit CheckBox(std::string name) : CaptionedControl(ControlKind::CheckBox, std::move(name)) {}

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  // What a click by the user does.
  void Toggle() { SetChecked(!checked_); }

  NotifyEvent OnClick;

 private:
  bool checked_ = false;
};

}  // namespace forms
