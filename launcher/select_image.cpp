/*
 * Matches the machine's codes against ModelTable and stores the chosen image in gModelChoice.
 * BiosInfo must be filled and flash.dll bound beforehand.
 */
#include "launcher/select_image.h"

#include <cstring>

#include "launcher/flash_dll.h"
#include "launcher/model_table.h"

ModelChoiceState gModelChoice;

namespace {

bool CodeIs(size_t offset, const char* code) {
  // Compares exactly four raw bytes, since the codes in BiosInfo have no terminator.
  return std::memcmp(gModelChoice.BiosInfo.data() + offset, code, BiosCodeLength) == 0;
}

const ModelRow* FindRow() {
  for (const ModelRow& row : ModelTable) {
    if (CodeIs(BoardCodeOffset, row.BoardCode) && CodeIs(ModelCodeOffset, row.ModelCode)) return &row;
  }
  return nullptr;
}

const char* ImageForRunningEcFirmware(const ModelRow& row) {
  // Starts at zero because the call's result is ignored.
  int32_t version = 0;
  gFlashDll.GetEcFirmwareVersion(&version);
  for (const EcVersionImage& choice : row.ByEcFirmwareVersion) {
    if (choice.ImageName != nullptr && choice.EcFirmwareVersion == version) return choice.ImageName;
  }
  return nullptr;
}

}  // namespace

bool SelectImage() {
  const ModelRow* row = FindRow();
  if (row == nullptr) return false;
  const char* image = row->ImageName != nullptr ? row->ImageName : ImageForRunningEcFirmware(*row);
  if (image == nullptr) return false;
  // Copies at most 31 characters; the last byte of ImageName is not written and stays zero from
  // its clearing, so the name is terminated.
  std::strncpy(gModelChoice.ImageName.data(), image, ImageNameCapacity - 1);
  gModelChoice.TargetVersion = row->TargetVersion;
  return true;
}
