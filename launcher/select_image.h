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
};
extern ModelChoiceState gModelChoice;

// Looks the board and model codes of BiosInfo up in ModelTable. True with ImageName set
// when an update applies; false, ImageName untouched, otherwise. Calls flash.dll's
// GetEcFirmwareVersion only for the one model whose image depends on it.
bool SelectImage();
