#pragma once
// Files the program keeps beside itself: its folder, a file opened there by a path that
// may hold any character, its command-line arguments, and the local time it stamps them with.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace os {

// Windows: the folder of the running program's file. Native build: a folder chosen by the
// test that runs the code, the current directory until then.
std::filesystem::path ProgramFolder();

// fopen by a path of any characters; nullptr when it does not open.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// The arguments after the program's name.
std::vector<std::wstring> ProgramArguments();

#ifndef _WIN32
void SetProgramFolder(const std::filesystem::path& folder);
void SetProgramArguments(const std::vector<std::wstring>& arguments);
#endif

// The local time now as ISO 8601 with its offset from UTC: 2026-12-14T16:05:09+01:00.
std::string LocalTimeIso8601();
// The local time now for a file name: 20261214-160509.
std::string LocalTimeForFileName();

// The same readings of a given instant, in the machine's zone.
std::string LocalTimeIso8601(std::time_t instant);
std::string LocalTimeForFileName(std::time_t instant);

}  // namespace os
