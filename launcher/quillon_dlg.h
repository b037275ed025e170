#pragma once
// The launcher's main dialog (resource 102). Its set-up identifies the machine and ends
// the process unless an image applies; then it offers Start and Exit, both of which end
// the process.
#include "launcher/update_steps.h"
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
  // Shows the refusal's message box, then ends the process with its code.
  [[noreturn]] void Refuse(const Refusal& refusal);
  [[noreturn]] void Start();

  HICON icon_;
};
