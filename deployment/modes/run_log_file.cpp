#include "deployment/modes/run_log_file.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "deployment/modes/switches.h"
#include "platform/os/bounded_work.h"
#include "platform/os/file_write.h"
#include "platform/os/program_files.h"

namespace deployment {
namespace {

bool DetectionRun() {
  const DeploymentSwitches switches = RequestedSwitches();
  return switches.check || switches.version;
}

std::filesystem::path LogPath() { return os::ProgramFolder() / (DetectionRun() ? RunLogCheckFileName : RunLogFileName); }

std::filesystem::path OldLogPath() {
  return os::ProgramFolder() / (DetectionRun() ? RunLogCheckOldFileName : RunLogOldFileName);
}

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

RunLogCopyWriter gCopyWriter;
uint32_t gCopyLimitMs = RunLogCopyLimitMs;
bool gCopyGivenUp = false;
bool gCopyFailureSaid = false;

void SayOnce(const std::string& line) {
  if (gCopyFailureSaid) return;
  gCopyFailureSaid = true;
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Its failure changes nothing but is said once on standard output, where the tool reads it.
// A write still under way when the wait ends keeps the copy: a later one would land beside it.
void AppendToRequestedCopy(const std::string& text) {
  const std::wstring path = RequestedSwitches().logPath;
  if (path.empty() || gCopyGivenUp) return;
  const std::filesystem::path file(path);
  const RunLogCopyWriter writer = gCopyWriter ? gCopyWriter : RunLogCopyWriter(AppendBytes);
  const auto written = std::make_shared<std::atomic<bool>>(false);
  const bool ended = os::RunWithin([writer, file, text, written] { *written = writer(file, text); }, gCopyLimitMs);
  if (!ended) {
    gCopyGivenUp = true;
    SayOnce("Run log copy " + file.u8string() + " not written within " + std::to_string(gCopyLimitMs) +
            " ms, given up");
  } else if (!*written) {
    SayOnce("Run log copy " + file.u8string() + " could not be written");
  }
}

}  // namespace

bool StartRunLogBlock(const std::string& text) {
  const bool written = StartRunLogBlockAhead(text);
  AppendToRequestedCopy(text);
  return written;
}

bool StartRunLogBlockAhead(const std::string& text) {
  const std::filesystem::path log = LogPath();
  std::error_code error;
  uintmax_t size = std::filesystem::file_size(log, error);
  if (error) size = 0;
  // The block before goes whole into the older file, ended if a run cut off left it open.
  const std::string missingEnd = MissingBlockEnd(log, size);
  if (!missingEnd.empty() && !AppendBytes(log, missingEnd)) return false;
  // One rename that replaces the older file: when it fails, that file is still there.
  if (size > RunLogRotateBytes) os::RenameReplacing(log, OldLogPath());
  return AppendBytes(log, text);
}

bool ContinueRunLogBlock(const std::string& text) { return AppendBytes(LogPath(), text); }

void CopyRunLogBlock(const std::string& block) { AppendToRequestedCopy(block); }

void SetRunLogCopyWriter(RunLogCopyWriter writer, uint32_t limitMs) {
  gCopyWriter = std::move(writer);
  gCopyLimitMs = limitMs;
  gCopyGivenUp = false;
  gCopyFailureSaid = false;
}

}  // namespace deployment
