// start_shown.exe: starts a program the way a deployment tool may, with a show command
// in its start-up information, waits for it and returns its exit code:
//
//   wine start_shown.exe hide|minimised-no-activate PROGRAM [ARGUMENT...]
//
// hide gives SW_HIDE, minimised-no-activate SW_SHOWMINNOACTIVE: either way the program's
// window is never activated. The program runs in the current directory. Exit code: the
// program's; 2 for a command line it does not understand; 3 when it could not be started.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

bool ShowCommand(const std::wstring& name, WORD* command) {
  if (name == L"hide") {
    *command = SW_HIDE;
  } else if (name == L"minimised-no-activate") {
    *command = SW_SHOWMINNOACTIVE;
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main() {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  WORD show = SW_SHOWNORMAL;
  if (count < 3 || !ShowCommand(argv[1], &show)) {
    std::fprintf(stderr, "usage: start_shown.exe hide|minimised-no-activate PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  std::wstring commandLine = L"\"" + std::wstring(argv[2]) + L"\"";
  for (int i = 3; i < count; ++i) commandLine += L" " + std::wstring(argv[i]);
  LocalFree(argv);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = show;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
    std::fprintf(stderr, "start_shown: cannot start, system error %lu\n", GetLastError());
    return 3;
  }
  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD exitCode = 3;
  GetExitCodeProcess(started.hProcess, &exitCode);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return static_cast<int>(exitCode);
}
