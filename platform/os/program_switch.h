#pragma once
// Switches on the program's command line: "/name" or "-name", in any case.
#include <string>

namespace os {

// Whether one of the program's arguments is the switch `name` (given in lower case).
bool HasProgramSwitch(const std::wstring& name);

}  // namespace os
