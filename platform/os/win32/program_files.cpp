/*
 * Finds the program's own folder, opens files by wide path and lists the command-line arguments
 * without the program name.
 */
#include "platform/os/program_files.h"

#include <windows.h>

#include <shellapi.h>

namespace os {

std::filesystem::path ProgramFolder() {
  std::vector<wchar_t> path(MAX_PATH);
  // A longer path is cut short: grow the buffer until it fits.
  while (GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())) == path.size()) {
    path.resize(path.size() * 2);
  }
  return std::filesystem::path(path.data()).parent_path();
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  // Widening char by char is enough because fopen modes are plain ASCII.
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(path.c_str(), wideMode.c_str());
}

std::vector<std::wstring> ProgramArguments() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return {};
  // The count check keeps the range valid when there is no program name to skip.
  std::vector<std::wstring> list(arguments + (count > 0 ? 1 : 0), arguments + count);
  // The list holds its own copies by now, so the block can go.
  LocalFree(arguments);
  return list;
}

}  // namespace os
