#pragma once
// Modal message boxes with an OK button, shown through the backend's dialog host.
#include <string>

#include "platform/forms/dialog_host.h"

namespace forms {

// Captioned with the application's title, no icon.
void ShowMessage(const std::wstring& text);
void ShowMessage(const std::wstring& text, const std::wstring& caption, MessageIcon icon);

}  // namespace forms
