#pragma once
// The choice of the firmware image for the machine that flash.dll identified.
#include <array>
#include <cstddef>
#include <cstdint>

#include "launcher/bios_info.h"

// Room for an image base name and its terminator.
constexpr size_t ImageNameCapacity = 32;

struct ModelChoiceState {
  std::array<uint8_t, BiosInfoSize> BiosInfo{};
  std::array<char, ImageNameCapacity> ImageName{};
  const char* TargetVersion = nullptr;  // the chosen row's; nullptr when it names none
};
extern ModelChoiceState gModelChoice;

// Looks the board and model codes of BiosInfo up in ModelTable. True with ImageName and
// TargetVersion set when an update applies; false, both untouched, otherwise. Calls flash.dll's
// GetEcFirmwareVersion only for the one model whose image depends on it.
bool SelectImage();
