#pragma once
// A radio button. The radio buttons with the same parent form one group.
// Checking an unchecked button (from code or by a click) clears its checked siblings
// without raising their events, then raises its own OnClick. Checking a checked button
// raises nothing; unchecking from code raises nothing.
#include "platform/forms/control.h"

namespace forms {

class RadioButton : public CaptionedControl {
 public:
  explicit RadioButton(std::string name) : CaptionedControl(ControlKind::RadioButton, std::move(name)) {}

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

  NotifyEvent OnClick;

 private:
  void SetCheckedSilently(bool checked);
  bool checked_ = false;
};

}  // namespace forms
