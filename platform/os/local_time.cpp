#include <cstdlib>
#include <ctime>

#include "platform/os/program_files.h"

namespace os {

std::string LocalTimeIso8601() { return LocalTimeIso8601(std::time(nullptr)); }

std::string LocalTimeForFileName() { return LocalTimeForFileName(std::time(nullptr)); }

std::string LocalTimeIso8601(std::time_t instant) {
  std::tm local = *std::localtime(&instant);
  std::tm utc = *std::gmtime(&instant);
  // The offset is the difference of the two calendar times read as if both were local.
  utc.tm_isdst = local.tm_isdst;
  const long offsetMinutes = static_cast<long>(std::difftime(std::mktime(&local), std::mktime(&utc))) / 60;
  char text[40];
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  std::snprintf(text + length, sizeof text - length, "%c%02ld:%02ld", offsetMinutes < 0 ? '-' : '+',
                std::labs(offsetMinutes) / 60, std::labs(offsetMinutes) % 60);
  return text;
}

std::string LocalTimeForFileName(std::time_t instant) {
  const std::tm local = *std::localtime(&instant);
  char text[20];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace os
