#pragma once
// The length of an open file, with a 64-bit offset on every platform (a 32-bit long
// cannot hold the length of a file of 2 GB or more).
#include <cstdint>
#include <cstdio>
#include <optional>

namespace os {

// Seeks to the end, takes the position and seeks back to the start; nothing when any of
// these fails (a pipe, a device).
std::optional<uint64_t> OpenFileLength(std::FILE* file);

}  // namespace os
