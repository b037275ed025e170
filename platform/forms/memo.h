#pragma once
// A multi-line edit holding a list of lines.
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace forms {

class Memo : public Control {
 public:
  explicit Memo(std::string name) : Control(ControlKind::Memo, std::move(name)) {}

  const std::vector<std::wstring>& Lines() const { return lines_; }
  void AddLine(const std::wstring& line);

  // The whole text, lines joined by CR LF; setting it splits it into lines.
  std::wstring Text() const;
  std::wstring DisplayText() const override { return Text(); }
  void SetText(const std::wstring& text);
  void Clear() { SetText(L""); }
  void TextTypedByUser(const std::wstring& text) override;

  // Design property, read when the window is made.
  bool verticalScrollBar = false;

 private:
  std::vector<std::wstring> lines_;
};

}  // namespace forms
