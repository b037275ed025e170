/*
 * Opens a file for binary reading and denies others write access for as long as it stays open.
 */
#include "platform/os/open_denying_writers.h"

#include <share.h>

namespace os {

std::FILE* OpenForReadingDenyingWriters(const char* path) { return _fsopen(path, "rb", _SH_DENYWR); }

std::FILE* OpenForReadingDenyingWriters(const std::filesystem::path& path) {
  return _wfsopen(path.c_str(), L"rb", _SH_DENYWR);
}

}  // namespace os
