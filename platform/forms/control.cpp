#include "platform/forms/control.h"

#include "platform/forms/application.h"
#include "platform/forms/backend.h"
#include "platform/forms/form.h"

namespace forms {

Form* Control::OwnerForm() {
  Control* c = this;
  while (c->parent_) c = c->parent_;
  return c->kind_ == ControlKind::Form ? static_cast<Form*>(c) : nullptr;
}

void Control::SetBounds(int left, int top, int width, int height) {
  bounds_ = {left, top, width, height};
  Notify(Change::Bounds);
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Notify(Change::Visible);
}

bool Control::Showing() const {
  if (!visible_) return false;
  return parent_ == nullptr || parent_->ChildrenShowing();
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Notify(Change::Enabled);
}

const Font& Control::GetFont() const {
  static const Font kDefault;
  for (const Control* c = this; c; c = c->parent_) {
    if (c->font_) return *c->font_;
  }
  return kDefault;
}

void Control::SetFont(const Font& font) {
  font_ = font;
  Notify(Change::Font);
}

void Control::Repaint() {
  Form* form = OwnerForm();
  if (form && form->HasWindows()) CurrentBackend().Repaint(*this);
}

bool Control::UserClick() { return UserAction(&Control::Clicked); }

bool Control::UserDoubleClick() { return UserAction(&Control::DoubleClicked); }

bool Control::UserAction(void (Control::*meaning)()) {
  // A click that reaches a window while a long operation waits was sent by another
  // program: it must never start a second operation inside the first.
  if (!enabled_ || App().AnsweringWhileWaiting()) return false;
  App().DispatchEvent([this, meaning] { (this->*meaning)(); });
  return true;
}

void Control::Notify(Change what) {
  Form* form = OwnerForm();
  if (form && form->HasWindows()) CurrentBackend().Changed(*this, what);
}

// Setting the same caption again still reaches the window: it is drawn anew.
void CaptionedControl::SetCaption(const std::wstring& caption) {
  caption_ = caption;
  Notify(Change::Caption);
}

bool CheckableControl::MarkChecked(bool checked) {
  if (checked_ == checked) return false;
  checked_ = checked;
  Notify(Change::Checked);
  return true;
}

}  // namespace forms
