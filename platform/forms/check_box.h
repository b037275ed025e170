#pragma once
// A check box. Setting Checked from code raises OnClick when the state changes, as a
// click by the user does; setting the state it already has raises nothing.
#include "platform/forms/control.h"

namespace forms {

class CheckBox : public CheckableControl {
 public:
  explicit CheckBox(std::string name) : CheckableControl(ControlKind::CheckBox, std::move(name)) {}

  void SetChecked(bool checked);

 protected:
  // The user's click toggles the mark.
  void Clicked() override { SetChecked(!Checked()); }
};

}  // namespace forms
