#include "deployment/modes/switches.h"

#include <algorithm>
#include <cwctype>

#include "platform/os/program_files.h"

namespace {

// The switch's name in lower case, empty for an argument that is no switch.
std::wstring SwitchName(const std::wstring& argument) {
  if (argument.size() < 2 || (argument[0] != L'/' && argument[0] != L'-')) return L"";
  std::wstring name = argument.substr(1);
  std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return std::towlower(c); });
  return name;
}

}  // namespace

DeploymentSwitches ParseDeploymentSwitches(const std::vector<std::wstring>& arguments) {
  DeploymentSwitches switches;
  for (const std::wstring& argument : arguments) {
    const std::wstring name = SwitchName(argument);
    if (name == L"unattended") switches.unattended = true;
    if (name == L"backup") switches.backup = true;
    if (name == L"version") switches.version = true;
    if (name == L"silent") switches.silent = true;
    if (name == L"force") switches.force = true;
    if (name == L"check") switches.check = true;
  }
  return switches;
}

DeploymentSwitches RequestedSwitches() { return ParseDeploymentSwitches(os::ProgramArguments()); }
