/*
 * Loads the library by its path in the kit and fills the one global gFlashDll. The exports are
 * looked up into locals first and stored together, so a missing one leaves both stored pointers
 * unchanged.
 */
#include "launcher/flash_dll.h"

FlashDllState gFlashDll;

bool LoadFlashDll(const std::string& kitDirectory) {
  gFlashDll.Module = os::LoadModule(kitDirectory + FlashDllFileName);
  if (gFlashDll.Module == nullptr) return false;
  auto getBiosInfo = reinterpret_cast<GetBiosInfoProc>(os::FindSymbol(gFlashDll.Module, "W_Get_Bios_Info"));
  auto getVersion = reinterpret_cast<GetEcFirmwareVersionProc>(os::FindSymbol(gFlashDll.Module, "GetEcFirmwareVersion"));
  if (getBiosInfo == nullptr || getVersion == nullptr) return false;
  gFlashDll.W_Get_Bios_Info = getBiosInfo;
  gFlashDll.GetEcFirmwareVersion = getVersion;
  return true;
}
