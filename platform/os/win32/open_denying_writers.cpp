#include "platform/os/open_denying_writers.h"

#include <share.h>

namespace os {

std::FILE* OpenForReadingDenyingWriters(const char* path) { return _fsopen(path, "rb", _SH_DENYWR); }

}  // namespace os
