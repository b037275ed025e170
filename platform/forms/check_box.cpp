#include "platform/forms/check_box.h"

namespace forms {

void CheckBox::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Notify(Change::Checked);
  if (OnClick) OnClick(this);
}

}  // namespace forms
