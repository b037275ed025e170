#pragma once
// Modal message boxes with an OK button, shown through the backend's dialog host, and the
// sink that replaces every box when nobody is there to close one.
#include <functional>
#include <string>

#include "platform/forms/dialog_host.h"

namespace forms {

// Captioned with the application's title, no icon.
void ShowMessage(const std::wstring& text);
void ShowMessage(const std::wstring& text, const std::wstring& caption, MessageIcon icon);

// The error box of an error that ended an event handler.
void ShowErrorBox(const std::wstring& text, const std::wstring& caption);

// Once set, the text of every message box and error box goes to the sink in place of the
// box, and the program goes on as if OK had been pressed. An empty sink shows boxes again.
using BoxSink = std::function<void(const std::wstring& text)>;
void SendBoxesTo(BoxSink sink);

}  // namespace forms
