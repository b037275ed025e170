/*
 * Forwards to the Windows loader, casting between HMODULE and the opaque handle. LoadLibraryA
 * reads the path in the ANSI code page.
 */
#include "platform/os/module_loader.h"

#include <windows.h>

namespace os {

ModuleHandle LoadModule(const std::string& fullPath) {
  return reinterpret_cast<ModuleHandle>(LoadLibraryA(fullPath.c_str()));
}

void* FindSymbol(ModuleHandle module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void UnloadModule(ModuleHandle module) { FreeLibrary(static_cast<HMODULE>(module)); }

}  // namespace os
