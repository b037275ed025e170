#pragma once
// The one command-line switch: "/backup" (or "-backup", in any case) asks every flash run
// to copy what it will erase to Flash_backup.bin in the program's folder first.
#include <filesystem>
#include <optional>

constexpr const char* BackupFileName = "Flash_backup.bin";

// The backup file when the switch was given.
std::optional<std::filesystem::path> RequestedBackupFile();
