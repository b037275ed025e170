/*
 * Checks a radio button after clearing its siblings, so an OnClick handler finds the group already
 * in its final state.
 */
#include "platform/forms/radio_button.h"

namespace forms {

void RadioButton::SetChecked(bool checked) {
  if (!checked) {
    MarkChecked(false);
    return;
  }
  if (Checked()) return;
  if (Parent()) {
    for (Control* sibling : Parent()->Children()) {
      if (sibling != this && sibling->Kind() == ControlKind::RadioButton) {
        static_cast<RadioButton*>(sibling)->MarkChecked(false);
      }
    }
  }
  MarkChecked(true);
  if (OnClick) OnClick(this);
}

}  // namespace forms
