// A flash.dll that loads but lacks GetEcFirmwareVersion. Its W_Get_Bios_Info reports the
// one model whose image depends on that missing export, and leaves a mark in the current
// directory if it is ever called.
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" __declspec(dllexport) int32_t __cdecl W_Get_Bios_Info(void* area, int32_t) {
  if (std::FILE* mark = std::fopen("bios-info-called", "wb")) std::fclose(mark);
  std::memcpy(static_cast<char*>(area) + 4, "3D42KR2K", 8);
  return 1;
}
