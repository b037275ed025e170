/*
 * Measures an open stream by its end position, using the 64-bit seek and tell calls of each
 * platform.
 */
#include "platform/os/file_length.h"

#include <sys/types.h>

namespace os {
namespace {

#ifdef _WIN32
int Seek(std::FILE* file, int64_t offset, int origin) { return _fseeki64(file, offset, origin); }
int64_t Tell(std::FILE* file) { return _ftelli64(file); }
#else
static_assert(sizeof(off_t) >= 8, "file offsets must be 64 bits wide");
int Seek(std::FILE* file, int64_t offset, int origin) { return fseeko(file, offset, origin); }
int64_t Tell(std::FILE* file) { return ftello(file); }
#endif

}  // namespace

std::optional<uint64_t> OpenFileLength(std::FILE* file) {
  if (Seek(file, 0, SEEK_END) != 0) return std::nullopt;
  const int64_t length = Tell(file);
  // The seek back comes before the length test, so a failed Tell does not leave the stream at its
  // end.
  if (Seek(file, 0, SEEK_SET) != 0 || length < 0) return std::nullopt;
  return static_cast<uint64_t>(length);
}

}  // namespace os
