#include "launcher/launch_program.h"

#include <windows.h>

#include "launcher/launch_command_line.h"

static_assert(sizeof(STARTUPINFOA) == 68, "the start-up information of a 32-bit process");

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
