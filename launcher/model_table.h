#pragma once
// Which firmware image the kit carries for which machine: one row per pair of BIOS board
// and model codes. No pair occurs twice.
#include <array>
#include <cstdint>

struct EcVersionImage {
  int32_t EcFirmwareVersion;
  const char* ImageName;
};

struct ModelRow {
  const char* BoardCode;  // four bytes, compared raw
  const char* ModelCode;  // four bytes, compared raw
  // The image's base name; nullptr when the running EC firmware decides, through
  // ByEcFirmwareVersion (any version not listed there: no update).
  const char* ImageName;
  std::array<EcVersionImage, 2> ByEcFirmwareVersion;
};

extern const std::array<ModelRow, 25> ModelTable;
