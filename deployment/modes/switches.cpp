#include "deployment/modes/switches.h"

#include <algorithm>
#include <cwctype>

#include "deployment/exit_codes.h"
#include "deployment/modes/utf8_text.h"
#include "platform/os/program_files.h"

const SwitchRow SwitchTable[9] = {
    {"silent", nullptr, LauncherSwitch, &DeploymentSwitches::silent},
    {"force", nullptr, LauncherSwitch, &DeploymentSwitches::force},
    {"check", nullptr, LauncherSwitch, &DeploymentSwitches::check},
    {"unattended", nullptr, FlasherSwitch, &DeploymentSwitches::unattended},
    {"version", nullptr, FlasherSwitch, &DeploymentSwitches::version},
    {"backup", nullptr, FlasherSwitch, &DeploymentSwitches::backup},
    {"ignorepower", nullptr, BothPrograms, &DeploymentSwitches::ignorePower},
    {"rebootcode", nullptr, BothPrograms, &DeploymentSwitches::rebootCode},
    {"log", "PATH", BothPrograms, nullptr},
};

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

// The row of the switch read; nullptr for none. A value given to a switch that takes none
// (or none to one that takes it) makes it another word, as a misspelling does.
const SwitchRow* RowOf(const Switch& read) {
  for (const SwitchRow& row : SwitchTable) {
    const std::string name = row.name;
    if (read.name == std::wstring(name.begin(), name.end()) && read.hasValue == (row.valueName != nullptr)) return &row;
  }
  return nullptr;
}

std::string SwitchesText(SwitchOwner owner) {
  std::string text;
  for (const SwitchRow& row : SwitchTable) {
    if ((row.owners & owner) == 0) continue;
    text += std::string(" /") + row.name + (row.valueName != nullptr ? std::string("=") + row.valueName : "");
  }
  return text + " /?";
}

}  // namespace

DeploymentSwitches ParseDeploymentSwitches(const std::vector<std::wstring>& arguments) {
  DeploymentSwitches switches;
  for (const std::wstring& argument : arguments) {
    const Switch read = ReadSwitch(argument);
    const SwitchRow* row = RowOf(read);
    if (row == nullptr) continue;
    if (row->flag != nullptr) {
      switches.*(row->flag) = true;
    } else {
      switches.logPath = read.value;
    }
  }
  return switches;
}

std::optional<SwitchRefusal> RefuseUnknownSwitch(SwitchOwner owner, const std::string& program,
                                                 const std::vector<std::wstring>& arguments) {
  const std::string known = "the switches are" + SwitchesText(owner);
  bool help = false;
  for (const std::wstring& argument : arguments) {
    if (argument.empty() || (argument[0] != L'/' && argument[0] != L'-')) continue;
    if (argument == L"/?") {
      help = true;
      continue;
    }
    const SwitchRow* row = RowOf(ReadSwitch(argument));
    if (row != nullptr && (row->owners & owner) != 0) continue;
    return SwitchRefusal{program + ": unknown switch " + Utf8(argument) + ", nothing done; " + known +
                             "; exit code " + std::to_string(ExitCodeUnknownSwitch),
                         ExitCodeUnknownSwitch};
  }
  if (!help) return std::nullopt;
  return SwitchRefusal{program + ": " + known + "; exit code " + std::to_string(ExitCodeDone), ExitCodeDone};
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
