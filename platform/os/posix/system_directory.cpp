/*
 * Holds the directory in a function-local static, created on first use, so initializers elsewhere
 * can already call it.
 */
#include "platform/os/system_directory.h"

namespace os {
namespace {
std::string& Directory() {
  static std::string directory = "/tmp";
  return directory;
}
}  // namespace

std::string SystemDirectory() { return Directory(); }

void SetSystemDirectory(const std::string& path) { Directory() = path; }

}  // namespace os
