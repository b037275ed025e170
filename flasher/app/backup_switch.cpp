/*
 * Turns the backup switch into a path in the program's folder, named after the local time, or into
 * nothing without the switch.
 */
#include "flasher/app/backup_switch.h"

#include "platform/os/program_files.h"
#include "platform/os/program_switch.h"

std::string BackupFileName(const std::string& localTime) { return BackupFilePrefix + localTime + BackupFileSuffix; }

std::optional<std::filesystem::path> RequestedBackupFile() {
  if (!os::HasProgramSwitch(L"backup")) return std::nullopt;
  return os::ProgramFolder() / BackupFileName(os::LocalTimeForFileName());
}
