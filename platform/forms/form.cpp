/*
 * Owns a top-level window's controls and takes it through its life: MakeWindows, Created,
 * Activated, Destroy. Changes made before MakeWindows are only stored, and the backend reads them
 * from the form when it needs them. The events run through the application's DispatchEvent, so an
 * exception in a handler does not stop the life cycle.
 */
#include "platform/forms/form.h"

#include "platform/forms/application.h"
#include "platform/forms/backend.h"

namespace forms {

Form::Form(std::string className, std::string name)
    : Control(ControlKind::Form, std::move(name)), className_(std::move(className)) {
  SetVisible(false);
}

void Form::SetCaption(const std::wstring& caption) {
  caption_ = caption;
  Notify(Change::Caption);
}

void Form::Adopt(Control* parent, std::unique_ptr<Control> control) {
  control->parent_ = parent;
  // Read before the control is added: the first one gets 100, the third 102.
  control->id_ = 100 + static_cast<int>(controls_.size());
  parent->children_.push_back(control.get());
  controls_.push_back(std::move(control));
}

Control* Form::FindControl(const std::string& name) const {
  for (const auto& control : controls_) {
    if (control->Name() == name) return control.get();
  }
  return nullptr;
}

void Form::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  Notify(Change::Bounds);
}

void Form::SetHeight(int outerHeight) {
  // An outer height of 300 with a frame height of 30 leaves a client height of 270.
  clientHeight_ = outerHeight - frameHeight_;
  Notify(Change::Bounds);
}

void Form::SetFrameSize(int width, int height) {
  frameWidth_ = width;
  frameHeight_ = height;
}

void Form::SetAlphaBlendValue(uint8_t value) {
  alphaValue_ = value;
  Notify(Change::Alpha);
}

void Form::MakeWindows() {
  if (hasWindows_) return;
  CurrentBackend().MakeWindows(*this);
  // Set after the backend is done, so changes made while it builds the windows are not reported to
  // it.
  hasWindows_ = true;
}

void Form::Fire(const NotifyEvent& event) {
  if (event) App().DispatchEvent([&] { event(this); });
}

void Form::Created() { Fire(OnCreate); }

void Form::Activated() { Fire(OnActivate); }

void Form::Destroy() {
  if (destroyed_) return;
  // Marked before OnDestroy fires, so a handler that calls Destroy again returns at once.
  destroyed_ = true;
  Fire(OnDestroy);
  if (hasWindows_) {
    CurrentBackend().ReleaseWindows(*this);
    hasWindows_ = false;
  }
}

}  // namespace forms
