#include "launcher/launch_program.h"

#include <windows.h>

#include "launcher/launch_command_line.h"

// The start-up block the child process gets: 68 bytes in a 32-bit process, 104 in the
// x86-64 twin, where its pointers and handles are 8 bytes wide.
static_assert(sizeof(STARTUPINFOA) == (sizeof(void*) == 4 ? 68 : 104), "the start-up information of this word size");

uint32_t LaunchProgram(const std::string& programPath, const std::string& parameters) {
  std::string commandLine = LaunchCommandLine(programPath, parameters);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                      &process)) {
    return GetLastError();
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}
