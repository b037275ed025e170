#include "platform/forms/radio_button.h"

namespace forms {

void RadioButton::SetCheckedSilently(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Notify(Change::Checked);
}

void RadioButton::SetChecked(bool checked) {
  if (!checked) {
    SetCheckedSilently(false);
    return;
  }
  if (checked_) return;
  if (Parent()) {
    for (Control* sibling : Parent()->Children()) {
      if (sibling != this && sibling->Kind() == ControlKind::RadioButton) {
        static_cast<RadioButton*>(sibling)->SetCheckedSilently(false);
      }
    }
  }
  SetCheckedSilently(true);
  if (OnClick) OnClick(this);
}

}  // namespace forms
