#pragma once
// A radio button. The radio buttons with the same parent form one group.
// Checking an unchecked button (from code or by a click) clears its checked siblings
// without raising their events, then raises its own OnClick. Checking a checked button
// raises nothing; unchecking from code raises nothing.
#include "platform/forms/control.h"

namespace forms {

class RadioButton : public CheckableControl {
 public:
  explicit RadioButton(std::string name) : CheckableControl(ControlKind::RadioButton, std::move(name)) {}

  void SetChecked(bool checked);

 protected:
  // The user's click checks it; a double click does no more than the click before it.
  void Clicked() override { SetChecked(true); }
};

}  // namespace forms
