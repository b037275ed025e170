/*
 * Turns command-line arguments into DeploymentSwitches and builds the part of them that goes on to
 * the flasher. Each argument is first split into name and value, then compared with the known
 * names; one that matches none is dropped without a message. RequestedSwitches parses the command
 * line anew at each call and keeps no state.
 */
#include "deployment/modes/switches.h"

#include <algorithm>
#include <cwctype>

#include "platform/os/program_files.h"

namespace {

struct Switch {
  std::wstring name;   // in lower case; empty for an argument that is no switch
  std::wstring value;  // after the first '='
  bool hasValue = false;
};

Switch ReadSwitch(const std::wstring& argument) {
  if (argument.size() < 2 || (argument[0] != L'/' && argument[0] != L'-')) return {};
  Switch read;
  const size_t equals = argument.find(L'=');
  // For "/log=C:\a.txt" equals is 4, so substr(1, 3) gives "log"; without '=' the whole rest is
  // the name. Only the name is lowered, so a path keeps its case.
  read.name = argument.substr(1, equals == std::wstring::npos ? std::wstring::npos : equals - 1);
  std::transform(read.name.begin(), read.name.end(), read.name.begin(), [](wchar_t c) { return std::towlower(c); });
  if (equals != std::wstring::npos) {
    read.value = argument.substr(equals + 1);
    read.hasValue = true;
  }
  return read;
}

}  // namespace

DeploymentSwitches ParseDeploymentSwitches(const std::vector<std::wstring>& arguments) {
  DeploymentSwitches switches;
  for (const std::wstring& argument : arguments) {
    const Switch read = ReadSwitch(argument);
    // A value given to a switch that takes none makes it another word, as a misspelling does.
    if (!read.hasValue) {
      if (read.name == L"unattended") switches.unattended = true;
      if (read.name == L"backup") switches.backup = true;
      if (read.name == L"ignorepower") switches.ignorePower = true;
      if (read.name == L"silent") switches.silent = true;
      if (read.name == L"rebootcode") switches.rebootCode = true;
      if (read.name == L"version") switches.version = true;
      if (read.name == L"force") switches.force = true;
      if (read.name == L"check") switches.check = true;
    } else if (read.name == L"log") {
      // The last /log wins; "/log=" sets an empty path, the same as no /log.
      switches.logPath = read.value;
    }
  }
  return switches;
}

DeploymentSwitches RequestedSwitches() { return ParseDeploymentSwitches(os::ProgramArguments()); }

std::wstring PassedOnSwitches(const DeploymentSwitches& switches) {
  std::wstring passed;
  if (switches.ignorePower) passed += L" /ignorepower";
  if (switches.rebootCode) passed += L" /rebootcode";
  // The quotes keep a path with spaces together as one argument.
  if (!switches.logPath.empty()) passed += L" /log=\"" + switches.logPath + L"\"";
  return passed;
}
