#pragma once
// Loading a shared library by its full path and looking up its entry points.
#include <string>

namespace os {

using ModuleHandle = void*;

// Loads the library at exactly this path; nullptr when it does not load.
ModuleHandle LoadModule(const std::string& fullPath);

// Address of an exported entry point; nullptr when the module does not export it.
void* FindSymbol(ModuleHandle module, const char* name);

void UnloadModule(ModuleHandle module);

}  // namespace os
