// Stands in for KorrinFlash.exe where a scenario looks at how the launcher starts the
// flasher: writes launched.txt into its current directory with the command line, the
// current directory and the start-up information it received.
#include <windows.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char directory[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, directory);
  STARTUPINFOA startup{};
  GetStartupInfoA(&startup);
  std::FILE* file = std::fopen("launched.txt", "wb");
  if (file == nullptr) return 1;
  std::fprintf(file, "command-line=[%s]\ndirectory=[%s]\nuses-show-window=%d\nshow-window=%u\n", GetCommandLineA(),
               directory, (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? 1 : 0, startup.wShowWindow);
  std::fclose(file);
  return 0;
}
