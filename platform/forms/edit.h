/*
 * Keeps an edit field's text in step with its window from both sides: text set by code is stored
 * and reported through Notify, while typed text is stored without a report.
 */
#pragma once
// A single-line edit field.
#include "platform/forms/control.h"

namespace forms {

class Edit : public Control {
 public:
  explicit Edit(std::string name) : Control(ControlKind::Edit, std::move(name)) {}

  const std::wstring& Text() const { return text_; }
  std::wstring DisplayText() const override { return text_; }
  void SetText(const std::wstring& text) {
    text_ = text;
    Notify(Change::Text);
  }
  void TextTypedByUser(const std::wstring& text) override { text_ = text; }

 private:
  std::wstring text_;
};

}  // namespace forms
