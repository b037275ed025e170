// The substitute flash.dll: the two calls the launcher makes, with C linkage and the C
// calling convention, exported under their plain names. They answer from the simulated
// machine that KORRIN_SIM_MACHINE names.
#include <cstdint>

#include "sim/flash_dll_calls.h"

extern "C" {

__declspec(dllexport) int32_t __cdecl W_Get_Bios_Info(void* area, int32_t size) {
  return sim::FlashDllGetBiosInfo(area, size);
}

__declspec(dllexport) int32_t __cdecl GetEcFirmwareVersion(int32_t* version) {
  return sim::FlashDllGetEcFirmwareVersion(version);
}

}  // extern "C"
