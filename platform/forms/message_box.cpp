#include "platform/forms/message_box.h"

#include "platform/forms/application.h"
#include "platform/forms/backend.h"

namespace forms {
namespace {

// True when the text went to the sink in place of a box.
bool SentToSink(const std::wstring& text) {
  if (!gForms.boxSink) return false;
  gForms.boxSink(text);
  return true;
}

}  // namespace

void ShowMessage(const std::wstring& text) { ShowMessage(text, App().Title(), MessageIcon::None); }

void ShowMessage(const std::wstring& text, const std::wstring& caption, MessageIcon icon) {
  if (!SentToSink(text)) CurrentBackend().ShowMessageBox(text, caption, icon);
}

void ShowErrorBox(const std::wstring& text, const std::wstring& caption) {
  if (!SentToSink(text)) CurrentBackend().ShowErrorBox(text, caption);
}

void SendBoxesTo(BoxSink sink) { gForms.boxSink = std::move(sink); }

}  // namespace forms
