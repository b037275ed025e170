#include "platform/forms/message_box.h"

#include "platform/forms/application.h"
#include "platform/forms/backend.h"

namespace forms {

void ShowMessage(const std::wstring& text) { ShowMessage(text, App().Title(), MessageIcon::None); }

void ShowMessage(const std::wstring& text, const std::wstring& caption, MessageIcon icon) {
  CurrentBackend().ShowMessageBox(text, caption, icon);
}

}  // namespace forms
