/*
 * Changes the mark first, so an OnClick handler reads the new state.
 */
#include "platform/forms/check_box.h"

namespace forms {

void CheckBox::SetChecked(bool checked) {
  if (MarkChecked(checked) && OnClick) OnClick(this);
}

}  // namespace forms
