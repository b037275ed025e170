#include <cstdlib>
#include <ctime>

#include "platform/os/program_files.h"

namespace os {

std::string LocalTimeIso8601() {
  const std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);
  std::tm utc = *std::gmtime(&now);
  // The offset is the difference of the two calendar times read as if both were local.
  utc.tm_isdst = local.tm_isdst;
  const long offsetMinutes = static_cast<long>(std::difftime(std::mktime(&local), std::mktime(&utc))) / 60;
  char text[40];
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  std::snprintf(text + length, sizeof text - length, "%c%02ld:%02ld", offsetMinutes < 0 ? '-' : '+',
                std::labs(offsetMinutes) / 60, std::labs(offsetMinutes) % 60);
  return text;
}

std::string LocalTimeForFileName() {
  const std::time_t now = std::time(nullptr);
  const std::tm local = *std::localtime(&now);
  char text[20];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace os
