/*
 * Shows a warning box without an owner window and waits until it is dismissed.
 */
#include "platform/os/startup_box.h"

#include <windows.h>

namespace os {

void ShowStartupBox(const std::string& text, const std::string& caption) {
  MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
}

}  // namespace os
