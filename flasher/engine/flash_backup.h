#pragma once
// The copy of what a run is about to erase: every bank the image covers, read from the
// flash before the first erase and written to a new file through its temporary name (see
// platform/os/file_write.h), flushed to disk and renamed to its own name before the run
// goes on. A file already there under that name is never replaced: the backup then fails.
// Asked for on the command line; without it a run reads nothing extra.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

enum class BackupResult { Written, ReadTimedOut, NotWritten };

// Reads banks 0 to bankCount - 1, in flash mode, into the new file; banksDone is told the
// count after each bank. Written: *sha256 holds the SHA-256 of the file's bytes. Any other
// result leaves no file of this backup behind, and every other file as it was.
BackupResult BackUpBanks(uint32_t bankCount, const std::filesystem::path& file,
                         const std::function<void(uint32_t)>& banksDone, std::string* sha256);
