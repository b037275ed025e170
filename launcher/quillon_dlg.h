#pragma once
// The launcher's main dialog (resource 102). Its set-up identifies the machine and ends
// the process unless an image applies; then it offers Start and Exit, both of which end
// the process.
#include "platform/dialogs/dialog.h"

// The system command of the About entry.
constexpr WPARAM AboutCommand = 0x0010;

class CQuillonDlg : public dialogs::Dialog {
 public:
  CQuillonDlg();

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id) override;
  bool OnSysCommand(WPARAM command) override;
  bool OnPaint() override;
  HICON OnQueryDragIcon() override;

 private:
  [[noreturn]] void Refuse(const char* text, const char* caption, int exitCode);
  void FindKitDirectory();
  void IdentifyMachine();
  [[noreturn]] void Start();

  HICON icon_;
};
