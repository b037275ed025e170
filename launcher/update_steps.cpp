#include "launcher/update_steps.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "deployment/exit_codes.h"
#include "deployment/settings_lines.h"
#include "launcher/flash_dll.h"
#include "launcher/kit_paths.h"
#include "launcher/select_image.h"

namespace {

const Refusal KitPathTooLong = {
    "The path of the update folder is too long. Copy the update files to a folder with a shorter path and start "
    "again.",
    "Error", ExitCodeKitPathTooLong, std::nullopt};
const Refusal FlashDllFailed = {"Load flash.dll failed!", "Error", ExitCodeFlashDllFailed, std::nullopt};
const Refusal NoUpdate = {"You do not need to update firmware.", "Message", ExitCodeNoUpdate, std::nullopt};
const Refusal SettingsNotWritten = {"Can not write the ini file.", "Error", ExitCodeSettingsNotWritten, std::nullopt};

Refusal KitFileRefused(const KitFileMismatch& mismatch) {
  return {deployment::KitMismatchText(mismatch), "Error", ExitCodeKitFileMismatch, mismatch};
}

// The launcher's own directory; nothing when its path came back cut short.
std::optional<std::string> OwnDirectory() {
  char modulePath[ModulePathBufferSize];
  // The returned length excludes the terminator when the path fits, so a path of 511 characters is
  // the longest accepted.
  const DWORD length = GetModuleFileNameA(nullptr, modulePath, sizeof modulePath);
  // A path that fills the buffer has come back cut short.
  if (length >= sizeof modulePath) return std::nullopt;
  return KitDirectoryOf(std::string(modulePath, length));
}

// The profile writer puts BinName under an "[Info]" it finds anywhere, or adds one at the
// end; the flasher reads a fixed line whatever the file's first line says.
bool FlasherReadsImageName(const std::string& settingsPath) {
  std::FILE* file = std::fopen(settingsPath.c_str(), "rb");
  if (file == nullptr) return false;
  const bool named = SettingValueOnLine(file, SettingsBinNameLine) == gModelChoice.ImageName.data();
  std::fclose(file);
  return named;
}

}  // namespace

std::optional<Refusal> IdentifyUpdate() {
  // Clears any earlier choice, so that a refusal below leaves no image name behind; SelectImage
  // also relies on the zero last byte as terminator.
  gModelChoice.ImageName = {};
  gModelChoice.TargetVersion = nullptr;
  const std::optional<std::string> kitDirectory = OwnDirectory();
  // Tested before KitDirectory is set, so a directory that is too long is not used for any path.
  if (!kitDirectory || !KitDirectoryFits(*kitDirectory)) return KitPathTooLong;
  KitDirectory = *kitDirectory;
  SetCurrentDirectoryA(KitDirectory.c_str());
  {
    // Held through the check and the load, then released at the end of this block. A missing
    // flash.dll yields no mismatch and is reported by the failed load instead.
    const HeldKitFile flashDll(KitDirectory, FlashDllFileName);
    if (flashDll.Mismatch()) return KitFileRefused(*flashDll.Mismatch());
    if (!LoadFlashDll(KitDirectory)) return FlashDllFailed;
  }
  // Must precede SelectImage, which looks up the codes this call puts into BiosInfo.
  gFlashDll.W_Get_Bios_Info(gModelChoice.BiosInfo.data(), BiosInfoSizeArgument);
  if (!SelectImage()) return NoUpdate;
  return std::nullopt;
}

std::optional<Refusal> RecordImageName() {
  const std::string settingsPath = SettingsPath(KitDirectory);
  if (!WritePrivateProfileStringA("Info", "BinName", gModelChoice.ImageName.data(), settingsPath.c_str())) {
    return SettingsNotWritten;
  }
  if (!FlasherReadsImageName(settingsPath)) return SettingsNotWritten;
  return std::nullopt;
}

std::optional<Refusal> CheckFlasher(const HeldKitFile& flasher) {
  if (flasher.Mismatch()) return KitFileRefused(*flasher.Mismatch());
  return std::nullopt;
}
