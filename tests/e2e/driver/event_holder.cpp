// event_holder.exe: holds an event under a name until told to stop, so that a program
// that wants that name for an object of another kind finds it taken:
//
//   wine event_holder.exe NAME READY-FILE STOP-FILE
//
// It writes READY-FILE once the event is made and ends when STOP-FILE appears, or after two
// minutes at the latest. Exit code: 0; 2 for a command line it does not understand; 3 when
// the event cannot be made.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>

int main() {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (count != 4) {
    std::fprintf(stderr, "usage: event_holder.exe NAME READY-FILE STOP-FILE\n");
    return 2;
  }
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, argv[1]);
  if (!event) {
    std::fprintf(stderr, "event_holder: cannot make the event, system error %lu\n", GetLastError());
    return 3;
  }
  CloseHandle(CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  for (int waited = 0; waited < 120000 && GetFileAttributesW(argv[3]) == INVALID_FILE_ATTRIBUTES; waited += 50) {
    Sleep(50);
  }
  CloseHandle(event);
  LocalFree(argv);
  return 0;
}
