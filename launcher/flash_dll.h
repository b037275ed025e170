#pragma once
// flash.dll, the outside library that identifies the machine: loaded from the kit
// directory and kept until the process ends.
#include <cstdint>
#include <string>

#include "platform/os/module_loader.h"

#if defined(_WIN32)
#define FLASH_DLL_CALL __cdecl
#else
#define FLASH_DLL_CALL
#endif

extern "C" {
// Fills the BIOS identification area; the result is not used.
typedef int32_t(FLASH_DLL_CALL* GetBiosInfoProc)(void* area, int32_t size);
// Stores the running EC firmware's version number; the result is not used.
typedef int32_t(FLASH_DLL_CALL* GetEcFirmwareVersionProc)(int32_t* version);
}

constexpr const char* FlashDllFileName = "flash.dll";

struct FlashDllState {
  os::ModuleHandle Module = nullptr;
  GetBiosInfoProc W_Get_Bios_Info = nullptr;
  GetEcFirmwareVersionProc GetEcFirmwareVersion = nullptr;
};
extern FlashDllState gFlashDll;

// Loads kitDirectory + "flash.dll" and binds both entry points. False when the library
// does not load or lacks either export; then no entry point is bound, so a missing one
// can never be called.
bool LoadFlashDll(const std::string& kitDirectory);
