/*
 * Rotates the log when it has grown too large, then appends the text, ignoring failures
 * throughout.
 */
#include "platform/os/run_log_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/os/program_files.h"

namespace os {
namespace {

bool AppendBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::FILE* file = OpenFile(path, "ab");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first so the file is closed even after a short write; it also reports bytes that
  // failed to leave the buffer.
  return std::fclose(file) == 0 && written;
}

}  // namespace

void AppendToRunLog(const std::string& text) {
  const std::filesystem::path folder = ProgramFolder();
  const std::filesystem::path log = folder / RunLogFileName;
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(log, error);
  // A missing log sets error and skips rotation. If the rename fails, the text still goes to the
  // old log.
  if (!error && size > RunLogRotateBytes) {
    std::filesystem::remove(folder / RunLogOldFileName, error);
    std::filesystem::rename(log, folder / RunLogOldFileName, error);
  }
  AppendBytes(log, text);
}

}  // namespace os
