#include "platform/forms/message_box.h"

#include "platform/forms/application.h"
#include "platform/forms/backend.h"

namespace forms {

void ShowMessage(const std::wstring& text) { ShowMessage(text, App().Title(), MessageIcon::None); }

void ShowMessage(const std::wstring& text, const std::wstring& caption, MessageIcon icon) {
  if (gForms.boxSink) {
    gForms.boxSink(text);
  } else {
    CurrentBackend().ShowMessageBox(text, caption, icon);
  }
}

void ShowErrorBox(const std::wstring& text, const std::wstring& caption) {
  if (gForms.boxSink) {
    gForms.boxSink(text);
  } else {
    CurrentBackend().ShowErrorBox(text, caption);
  }
}

void SendBoxesTo(BoxSink sink) { gForms.boxSink = std::move(sink); }

}  // namespace forms
