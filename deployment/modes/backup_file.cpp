#include "deployment/modes/backup_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "deployment/flasher_modes.h"
#include "deployment/modes/run_log_file.h"
#include "deployment/modes/switches.h"
#include "platform/os/program_files.h"
#include "platform/os/sha256.h"

std::string BackupFileName(const std::string& localTime) { return BackupFilePrefix + localTime + BackupFileSuffix; }

namespace {

// Far longer than any line the flasher writes; a longer one is no line of its.
constexpr size_t kLineLimit = 1024;
constexpr const char* kBackupKey = "Backup: ";
constexpr const char* kBytesMark = " bytes, SHA-256 ";
constexpr size_t kSumHexDigits = 64;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string Lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool AllDigits(const std::string& text, size_t from, size_t count) {
  return from + count <= text.size() && std::all_of(text.begin() + static_cast<long>(from),
                                                    text.begin() + static_cast<long>(from + count),
                                                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Flash_backup-YYYYMMDD-HHMMSS.bin, in any case, as Windows compares names.
bool IsBackupName(const std::string& name) {
  const std::string lower = Lowercase(name);
  const std::string prefix = Lowercase(BackupFilePrefix);
  const std::string suffix = BackupFileSuffix;
  const size_t stamp = prefix.size();
  return lower.size() == stamp + 15 + suffix.size() && lower.compare(0, stamp, prefix) == 0 &&
         AllDigits(lower, stamp, 8) && lower[stamp + 8] == '-' && AllDigits(lower, stamp + 9, 6) &&
         lower.compare(stamp + 15, suffix.size(), suffix) == 0;
}

std::string LastPathPart(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The Backup line's value of a backup written whole, "NAME, N bytes, SHA-256 SUM", for this
// name (in any case), size and lowercase sum.
bool NamesThisBackup(const std::string& value, const std::string& name, const std::string& size,
                     const std::string& sum) {
  const std::string lower = Lowercase(value);
  const std::string head = Lowercase(name + ", " + size + kBytesMark);
  return lower.size() == head.size() + kSumHexDigits && lower.compare(0, head.size(), head) == 0 &&
         lower.compare(head.size(), kSumHexDigits, sum) == 0;
}

// Reads the log's lines one by one, each with whether it ended with CR LF; a line over the
// limit comes back empty and not ended.
class LogLines {
 public:
  explicit LogLines(std::FILE* file) : file_(file) {}
  bool Next(std::string& line, bool& ended) {
    line.clear();
    ended = false;
    bool overlong = false;
    int c = 0;
    while ((c = std::fgetc(file_)) != EOF && c != '\n') {
      if (line.size() < kLineLimit) {
        line += static_cast<char>(c);
      } else {
        overlong = true;
      }
    }
    if (c == EOF && line.empty()) return false;
    ended = c == '\n' && !line.empty() && line.back() == '\r' && !overlong;
    if (ended) line.pop_back();
    if (overlong) line.clear();
    return true;
  }

 private:
  std::FILE* file_;
};

bool LogRecords(const std::filesystem::path& log, const std::string& name, const std::string& size,
                const std::string& sum) {
  std::unique_ptr<std::FILE, FileCloser> file(os::OpenFile(log, "rb"));
  if (!file) return false;
  const std::string flasherTitle = deployment::RunLogBlock::Title("KorrinFlash");
  const std::string title = flasherTitle.substr(0, flasherTitle.size() - 2);
  LogLines lines(file.get());
  std::string line;
  bool ended = false;
  bool inFlasherBlock = false;
  while (lines.Next(line, ended)) {
    if (line.empty()) {
      inFlasherBlock = false;
    } else if (line.rfind("== ", 0) == 0) {
      inFlasherBlock = ended && line == title;
    } else if (inFlasherBlock && ended && line.rfind(kBackupKey, 0) == 0 &&
               NamesThisBackup(line.substr(std::string(kBackupKey).size()), name, size, sum)) {
      return true;
    }
  }
  return false;
}

}  // namespace

namespace deployment {

std::optional<std::filesystem::path> RequestedBackupFile() {
  if (!RequestedSwitches().backup) return std::nullopt;
  return os::ProgramFolder() / BackupFileName(os::LocalTimeForFileName());
}

bool IsRecordedBackup(const std::filesystem::path& kitFolder, const std::string& filePath, const uint8_t* data,
                      size_t size) {
  const std::string name = LastPathPart(filePath);
  if (!IsBackupName(name)) return false;
  const std::string sum = os::Sha256Hex(data, size);
  // A hash that could not be had matches nothing.
  if (sum.size() != kSumHexDigits) return false;
  const std::string bytes = std::to_string(size);
  return LogRecords(kitFolder / RunLogFileName, name, bytes, sum) ||
         LogRecords(kitFolder / RunLogOldFileName, name, bytes, sum);
}

}  // namespace deployment
