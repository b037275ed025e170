#pragma once
// The backup switch: "/backup" asks every flash run to copy what it will erase to a new
// file in the program's folder first, named after the local time the run started:
// Flash_backup-YYYYMMDD-HHMMSS.bin. No backup replaces another.
#include <string>

constexpr const char* BackupFilePrefix = "Flash_backup-";
constexpr const char* BackupFileSuffix = ".bin";

// The name of the backup of a run started at this local time (YYYYMMDD-HHMMSS).
std::string BackupFileName(const std::string& localTime);
