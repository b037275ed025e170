#include "platform/os/open_denying_writers.h"

namespace os {

// POSIX has no sharing modes; the run's whole copy is what keeps it safe here.
std::FILE* OpenForReadingDenyingWriters(const char* path) { return std::fopen(path, "rb"); }

std::FILE* OpenForReadingDenyingWriters(const std::filesystem::path& path) { return std::fopen(path.c_str(), "rb"); }

}  // namespace os
