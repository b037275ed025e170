#pragma once
// Opening a file to read it whole while no other process may write it: a kit re-pushed
// during a run must wait until the run has its copy.
#include <cstdio>
#include <filesystem>

namespace os {

// fopen(path, "rb") by an 8-bit path; on Windows other processes may read the file but not
// open it for writing until it is closed. nullptr when it does not open (also when another
// process holds it open for writing).
std::FILE* OpenForReadingDenyingWriters(const char* path);
// The same by a path of any characters.
std::FILE* OpenForReadingDenyingWriters(const std::filesystem::path& path);

}  // namespace os
