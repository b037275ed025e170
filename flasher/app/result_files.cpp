#include "flasher/app/result_files.h"

#include <cstdio>

#include "flasher/app/narrow_text.h"

namespace {

constexpr const char* kFlashLogName = "Flash_log.txt";
constexpr size_t kVersionFileBytes = 10;

// Text files end their lines with CR LF on every platform.
bool WriteLine(const char* fileName, const std::string& line) {
  std::FILE* file = std::fopen(fileName, "wb");
  if (file == nullptr) return false;
  std::fwrite(line.data(), 1, line.size(), file);
  std::fputs("\r\n", file);
  std::fclose(file);
  return true;
}

}  // namespace

bool WriteFlashLog(bool passed) { return WriteLine(kFlashLogName, passed ? "PASS" : "Fail"); }

void RemoveFlashLog() { std::remove(kFlashLogName); }

void WriteEcVersionFile(const std::wstring& versionText) {
  const std::optional<std::string> narrow = NarrowText(versionText);
  WriteLine("EC_version.txt", narrow ? narrow->substr(0, kVersionFileBytes) : std::string());
}
