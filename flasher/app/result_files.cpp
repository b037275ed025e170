/*
 * Writes and removes the one-line result files, whose names are relative to the current directory.
 * Both writers go through WriteLine, which ends the text with CR LF.
 */
#include "flasher/app/result_files.h"

#include <filesystem>
#include <system_error>

#include "flasher/app/narrow_text.h"
#include "flasher/app/text_mode.h"
#include "platform/os/file_write.h"

namespace {

constexpr const char* kFlashLogName = "Flash_log.txt";
constexpr size_t kVersionFileBytes = 10;

bool WriteLine(const char* fileName, const std::string& line) {
  return os::ReplaceFileContents(fileName, TextModeBytes(line + "\n"));
}

}  // namespace

bool WriteFlashLog(bool passed) { return WriteLine(kFlashLogName, passed ? "PASS" : "Fail"); }

bool RemoveFlashLog() {
  std::error_code error;
  std::filesystem::remove(kFlashLogName, error);
  // The name itself decides, not the error of the removal: a file that never existed counts as
  // removed, a link that stayed does not.
  return std::filesystem::symlink_status(kFlashLogName, error).type() == std::filesystem::file_type::not_found;
}

bool WriteEcVersionFile(const std::wstring& versionText) {
  const std::optional<std::string> narrow = NarrowText(versionText);
  // Text without an 8-bit form gives an empty line.
  return WriteLine("EC_version.txt", narrow ? narrow->substr(0, kVersionFileBytes) : std::string());
}
