#include "flasher/app/result_files.h"

#include <cstdio>

#include "flasher/app/narrow_text.h"

namespace {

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

bool WriteFlashLog(bool passed) { return WriteLine("Flash_log.txt", passed ? "PASS" : "Fail"); }

void WriteEcVersionFile(const std::wstring& versionText) {
  const std::optional<std::string> narrow = NarrowText(versionText);
  WriteLine("EC_version.txt", narrow ? narrow->substr(0, kVersionFileBytes) : std::string());
}
