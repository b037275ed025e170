#pragma once
// Which firmware image the kit carries for which machine: one row per pair of BIOS board
// and model codes. No pair occurs twice. The rows live in model_table.txt, from which the
// build generates ModelTable.
#include <cstdint>
#include <vector>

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
  std::vector<EcVersionImage> ByEcFirmwareVersion;
  // The EC firmware version label the version readout gives once the row's image runs;
  // nullptr when the row names none, and a notebook cannot be told current.
  const char* TargetVersion;
};

// In lookup order; the order matters only for speed, since no pair repeats.
extern const std::vector<ModelRow> ModelTable;
