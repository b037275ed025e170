#include "launcher/launch_program.h"

#include <windows.h>

#include "launcher/launch_command_line.h"

// The start-up block the child process gets: 68 bytes in a 32-bit process, 104 in the
// x86-64 twin, where its pointers and handles are 8 bytes wide.
static_assert(sizeof(STARTUPINFOA) == (sizeof(void*) == 4 ? 68 : 104), "the start-up information of this word size");

namespace {

// CreateProcessA on the command line of the program and its parameters, with no separate
// application name; 0 or the system's error code.
uint32_t StartProgram(const std::string& programPath, const std::string& parameters, BOOL inheritHandles,
                      DWORD creationFlags, STARTUPINFOA& startup, PROCESS_INFORMATION& process) {
  std::string commandLine = LaunchCommandLine(programPath, parameters);
  startup.cb = sizeof startup;
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, inheritHandles, creationFlags, nullptr, nullptr,
                      &startup, &process)) {
    return GetLastError();
  }
  CloseHandle(process.hThread);
  return 0;
}

}  // namespace

uint32_t LaunchProgram(const std::string& programPath, const std::string& parameters) {
  STARTUPINFOA startup{};
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  const uint32_t error = StartProgram(programPath, parameters, FALSE, CREATE_NEW_CONSOLE, startup, process);
  if (error == 0) CloseHandle(process.hProcess);
  return error;
}

ProgramRun RunProgramToEnd(const std::string& programPath, const std::string& parameters, ProgramOutput output) {
  STARTUPINFOA startup{};
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  HANDLE nullDevice = INVALID_HANDLE_VALUE;
  if (output == ProgramOutput::Discarded) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    nullDevice = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0,
                             nullptr);
    startup.hStdOutput = nullDevice;
    startup.hStdError = nullDevice;
  }
  PROCESS_INFORMATION process{};
  // Inherited, so that the standard handles reach the program.
  const uint32_t error = StartProgram(programPath, parameters, TRUE, 0, startup, process);
  if (nullDevice != INVALID_HANDLE_VALUE) CloseHandle(nullDevice);
  if (error != 0) return {false, error};
  DWORD exitCode = 0;
  const bool ended =
      WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(process.hProcess, &exitCode);
  const ProgramRun run = {ended, ended ? static_cast<uint32_t>(exitCode) : static_cast<uint32_t>(GetLastError())};
  CloseHandle(process.hProcess);
  return run;
}
