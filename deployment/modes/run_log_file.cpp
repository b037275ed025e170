#include "deployment/modes/run_log_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "deployment/modes/switches.h"
#include "platform/os/file_write.h"
#include "platform/os/program_files.h"

namespace deployment {
namespace {

std::filesystem::path LogPath() { return os::ProgramFolder() / RunLogFileName; }

bool AppendBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::FILE* file = os::OpenFile(path, "ab");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && os::FlushToDisk(file);
  return std::fclose(file) == 0 && written;
}

// What the file lacks of the empty line that ends a block: nothing when it is empty or its
// last block was ended, more when a run cut off left its block (or a line of it) open.
std::string MissingBlockEnd(const std::filesystem::path& path, uintmax_t size) {
  if (size == 0) return "";
  std::FILE* file = os::OpenFile(path, "rb");
  if (file == nullptr) return "";
  char tail[4] = {};
  const size_t length = size < sizeof tail ? static_cast<size_t>(size) : sizeof tail;
  const bool read = std::fseek(file, -static_cast<long>(length), SEEK_END) == 0 &&
                    std::fread(tail, 1, length, file) == length;
  std::fclose(file);
  const std::string last(tail, read ? length : 0);
  if (!read || last == "\r\n\r\n") return "";
  const bool lineEnded = last.size() >= 2 && last.compare(last.size() - 2, 2, "\r\n") == 0;
  return lineEnded ? RunLogBlock::End() : "\r\n" + RunLogBlock::End();
}

// The copy a deployment tool asked for with /log=PATH gets every part too. Its failure
// changes nothing but is said once on standard output, where the tool reads it.
void AppendToRequestedCopy(const std::string& text) {
  static bool failureSaid = false;
  const std::wstring path = RequestedSwitches().logPath;
  if (path.empty() || AppendBytes(std::filesystem::path(path), text) || failureSaid) return;
  failureSaid = true;
  std::printf("Run log copy %s could not be written\n", std::filesystem::path(path).u8string().c_str());
  std::fflush(stdout);
}

}  // namespace

bool StartRunLogBlock(const std::string& text) {
  AppendToRequestedCopy(text);
  const std::filesystem::path log = LogPath();
  std::error_code error;
  uintmax_t size = std::filesystem::file_size(log, error);
  if (error) size = 0;
  // The block before goes whole into the older file, ended if a run cut off left it open.
  const std::string missingEnd = MissingBlockEnd(log, size);
  if (!missingEnd.empty() && !AppendBytes(log, missingEnd)) return false;
  // One rename that replaces the older file: when it fails, that file is still there.
  if (size > RunLogRotateBytes) os::RenameReplacing(log, os::ProgramFolder() / RunLogOldFileName);
  return AppendBytes(log, text);
}

bool ContinueRunLogBlock(const std::string& text) {
  AppendToRequestedCopy(text);
  return AppendBytes(LogPath(), text);
}

}  // namespace deployment
