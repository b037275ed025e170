#pragma once
// The copy of what a run is about to erase: every bank the image covers, read from the
// flash before the first erase and written to one file, flushed and closed before the
// run goes on. Asked for on the command line; without it a run reads nothing extra.
#include <cstdint>
#include <filesystem>
#include <functional>

enum class BackupResult { Written, ReadTimedOut, NotWritten };

// Reads banks 0 to bankCount - 1, in flash mode, into the file; banksDone is told the
// count after each bank. A file that could not be written whole is removed.
BackupResult BackUpBanks(uint32_t bankCount, const std::filesystem::path& file,
                         const std::function<void(uint32_t)>& banksDone);
