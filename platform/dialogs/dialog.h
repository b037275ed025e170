#pragma once
// A dialog from a dialog resource, run modally. A derived dialog overrides the handlers
// it needs; each returns true when it handled the message and false to leave it to the
// system's default dialog handling.
#include <windows.h>

namespace dialogs {

class Dialog {
 public:
  Dialog(int templateId, HWND owner);
  virtual ~Dialog() = default;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Creates the dialog, runs it until EndDialog and returns the code given there
  // (-1 when the dialog could not be created).
  INT_PTR DoModal();

  HWND Window() const { return window_; }

 protected:
  // Before the dialog is shown. True lets the system put the focus on the first control.
  virtual bool OnInitDialog() { return true; }
  // A button click or command; the default ends the dialog on IDOK and IDCANCEL.
  virtual bool OnCommand(int id);
  // Escape, the close command and Alt+F4 all arrive here.
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  virtual bool OnSysCommand(WPARAM /*command*/) { return false; }
  virtual bool OnPaint() { return false; }
  // The icon to show while the minimized dialog is dragged; nullptr for the default.
  virtual HICON OnQueryDragIcon() { return nullptr; }

  void EndDialog(INT_PTR result);
  void SetIcon(HICON icon, bool large);
  // A modal message box owned by this dialog, with a single OK button and no icon.
  void ShowMessage(const char* text, const char* caption);

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  int templateId_;
  HWND owner_;
  HWND window_ = nullptr;
};

}  // namespace dialogs
