#pragma once
// The bytes of the port I/O library that the flasher carries.
#include <cstdint>
#include <vector>

// Windows: the resource "SuperIODriver" of type "dllFile" of the program itself.
// Native build: the bytes registered by the test or benchmark that runs the code.
// False when there is none.
bool LoadCarriedPortLibrary(std::vector<uint8_t>* bytes);

#ifndef _WIN32
void RegisterCarriedPortLibrary(std::vector<uint8_t> bytes);
#endif
