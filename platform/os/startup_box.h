#pragma once
// A warning box a program shows before its windows exist, with an OK button, waiting for
// the click.
#include <string>

namespace os {

void ShowStartupBox(const std::string& text, const std::string& caption);

#ifndef _WIN32
// The native build shows nothing and records the last text, for the tests.
const std::string& LastStartupBoxText();
#endif

}  // namespace os
