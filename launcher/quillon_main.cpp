#include <windows.h>

#include "launcher/quillon_app.h"
#include "platform/os/dll_search.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  os::LimitDllSearchToSystemDirectory();
  return theApp.Run(instance);
}
