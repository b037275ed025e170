/*
 * Turns the backup switch into a path in the program's folder, stamped with the local time of the
 * call, or nullopt without the switch.
 */
#include "deployment/modes/backup_file.h"

#include "deployment/flasher_modes.h"
#include "deployment/modes/switches.h"
#include "platform/os/program_files.h"

std::string BackupFileName(const std::string& localTime) { return BackupFilePrefix + localTime + BackupFileSuffix; }

namespace deployment {

std::optional<std::filesystem::path> RequestedBackupFile() {
  if (!RequestedSwitches().backup) return std::nullopt;
  return os::ProgramFolder() / BackupFileName(os::LocalTimeForFileName());
}

}  // namespace deployment
