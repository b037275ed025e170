#pragma once
// The BIOS identification area that flash.dll's W_Get_Bios_Info fills. The launcher
// reads only the two four-byte codes; they have no terminator.
#include <cstddef>
#include <cstdint>

constexpr size_t BiosInfoSize = 96;
// The size the launcher passes with the area; the library's own convention, two short of
// the area's real length.
constexpr int32_t BiosInfoSizeArgument = 94;

constexpr size_t BiosCodeLength = 4;
constexpr size_t BoardCodeOffset = 4;
constexpr size_t ModelCodeOffset = 8;
