/*
 * Runs the backend's file dialog and keeps the chosen name; cancelling leaves the earlier name.
 */
#include "platform/forms/open_dialog.h"

#include "platform/forms/backend.h"

namespace forms {

bool OpenDialog::Execute() {
  std::wstring chosen;
  if (!CurrentBackend().RunOpenDialog(filter, &chosen)) return false;
  fileName_ = chosen;
  return true;
}

}  // namespace forms
