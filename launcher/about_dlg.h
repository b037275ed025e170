#pragma once
// The About dialog (resource 100): icon, name and version, and an OK button that closes it.
#include "launcher/resources/resource_ids.h"
#include "platform/dialogs/dialog.h"

class CAboutDlg : public dialogs::Dialog {
 public:
  explicit CAboutDlg(HWND owner) : Dialog(ID_DIALOG_ABOUT, owner) {}
};
