/*
 * Forwards to dlopen. RTLD_NOW makes a library with unresolved functions fail here, not at a later
 * call.
 */
#include "platform/os/module_loader.h"

#include <dlfcn.h>

namespace os {

ModuleHandle LoadModule(const std::string& fullPath) {
  return dlopen(fullPath.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindSymbol(ModuleHandle module, const char* name) { return dlsym(module, name); }

void UnloadModule(ModuleHandle module) { dlclose(module); }

}  // namespace os
