/*
 * Holds the folder and arguments a test supplies and hands out copies, so a later Set call does
 * not alter what a caller already has.
 */
#include "platform/os/program_files.h"

namespace os {
namespace {
struct ProgramFilesState {
  std::filesystem::path folder;
  std::vector<std::wstring> arguments;
};
// The folder starts empty, so a file name joined to it is relative to the current directory.
ProgramFilesState gProgramFiles;
}  // namespace

std::filesystem::path ProgramFolder() { return gProgramFiles.folder; }
void SetProgramFolder(const std::filesystem::path& folder) { gProgramFiles.folder = folder; }

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) { return std::fopen(path.c_str(), mode); }

std::vector<std::wstring> ProgramArguments() { return gProgramFiles.arguments; }
void SetProgramArguments(const std::vector<std::wstring>& arguments) { gProgramFiles.arguments = arguments; }

}  // namespace os
