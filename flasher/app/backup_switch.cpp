#include "flasher/app/backup_switch.h"

#include <algorithm>
#include <cwctype>
#include <string>

#include "platform/os/program_files.h"

namespace {

bool IsBackupSwitch(const std::wstring& argument) {
  if (argument.empty() || (argument[0] != L'/' && argument[0] != L'-')) return false;
  std::wstring name = argument.substr(1);
  std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return std::towlower(c); });
  return name == L"backup";
}

}  // namespace

std::optional<std::filesystem::path> RequestedBackupFile() {
  const std::vector<std::wstring> arguments = os::ProgramArguments();
  if (std::none_of(arguments.begin(), arguments.end(), IsBackupSwitch)) return std::nullopt;
  return os::ProgramFolder() / BackupFileName;
}
