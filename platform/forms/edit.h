#pragma once
// A single-line edit field.
#include "platform/forms/control.h"

namespace forms {

class Edit : public Control {
 public:
  explicit Edit(std::string name) : Control(ControlKind::Edit, std::move(name)) {}

  const std::wstring& Text() const { return text_; }
  void SetText(const std::wstring& text) {
    text_ = text;
    Notify(Change::Text);
  }
  // The backend reports what the user typed; the window already shows it.
  void TextTypedByUser(const std::wstring& text) { text_ = text; }

 private:
  std::wstring text_;
};

}  // namespace forms
