// A flash.dll that only has the shape of a machine maker's: the release kit's checks look at
// its file, nothing ever calls it. Built once without the version call, to be refused.
#include <cstdint>

extern "C" {

__declspec(dllexport) int32_t W_Get_Bios_Info(void*, int32_t) { return 0; }
#ifndef STAND_IN_WITHOUT_VERSION_CALL
__declspec(dllexport) int32_t GetEcFirmwareVersion(int32_t*) { return 0; }
#endif

}  // extern "C"
