#pragma once
// The sizes of image a run can flash.
#include <cstdint>
#include <cstdio>
#include <optional>

// A 24-bit flash address reaches 256 banks of 64 KB.
constexpr uint32_t MaxImageSize = 256u * 0x10000u;

// The length of the open image when a run can flash it: nothing when the length cannot be
// taken or is over MaxImageSize. The file is left at its start.
std::optional<uint32_t> FlashableImageSize(std::FILE* image);
