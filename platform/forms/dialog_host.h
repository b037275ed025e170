#pragma once
// The modal boxes a program shows: message boxes, the error box and the open-file dialog.
// Each backend implements them; the headless one records them and plays answers that a
// test scripted.
#include <string>

namespace forms {

enum class MessageIcon { None, Warning };

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  // A modal box with an OK button; returns when it is closed.
  virtual void ShowMessageBox(const std::wstring& text, const std::wstring& caption, MessageIcon icon) = 0;
  // The box that shows an error that ended an event handler.
  virtual void ShowErrorBox(const std::wstring& text, const std::wstring& caption) = 0;
  // The modal open-file dialog; false when the user cancels. filter: "Name|*.ext".
  virtual bool RunOpenDialog(const std::wstring& filter, std::wstring* fileName) = 0;
};

}  // namespace forms
