/*
 * Searches the program's arguments for a switch, lowering the argument but not the name asked for.
 */
#include "platform/os/program_switch.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "platform/os/program_files.h"

namespace os {

bool HasProgramSwitch(const std::wstring& name) {
  const std::vector<std::wstring> arguments = ProgramArguments();
  return std::any_of(arguments.begin(), arguments.end(), [&name](const std::wstring& argument) {
    if (argument.empty() || (argument[0] != L'/' && argument[0] != L'-')) return false;
    std::wstring given = argument.substr(1);
    std::transform(given.begin(), given.end(), given.begin(), [](wchar_t c) { return std::towlower(c); });
    // The whole rest must match: for "quiet", "/Quiet" and "-QUIET" do, while "--quiet" and
    // "/quiet:1" do not.
    return given == name;
  });
}

}  // namespace os
