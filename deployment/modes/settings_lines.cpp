#include "deployment/settings_lines.h"

namespace {

// A line buffer of 50 bytes: 49 characters and the terminating zero.
constexpr int kLineBufferSize = 50;

}  // namespace

void SkipFirstSettingsLine(std::FILE* file) {
  int c = std::fgetc(file);
  if (c == '\n') {
    std::ungetc(c, file);
    return;
  }
  while (c != EOF && c != '\n') c = std::fgetc(file);
}

std::string ReadSettingValue(std::FILE* file) {
  char line[kLineBufferSize] = {};
  if (!std::fgets(line, sizeof line, file)) return "";
  std::string value;
  for (const char* p = line; *p; ++p) {
    if (*p == '=') {
      value.clear();
      for (++p; *p && *p != '\r'; ++p) {
        if (*p == '=') {
          value.clear();
        } else {
          value += *p;
        }
      }
      break;
    }
  }
  return value;
}

std::string SettingValueOnLine(std::FILE* file, int line) {
  std::rewind(file);
  SkipFirstSettingsLine(file);
  std::string value;
  for (int read = 2; read <= line; ++read) value = ReadSettingValue(file);
  return value;
}
