#pragma once
// What tells the simulated SPI NOR chips apart, as plain data: one row per ChipModel.
#include <array>
#include <cstdint>

#include "sim/notebook.h"

namespace sim {

enum class AaiKind { None, Byte, Word };  // auto-address-increment programming, 0xAF or 0xAD

struct ChipTraits {
  ChipModel model;
  const char* name;
  std::array<uint8_t, 4> jedecId;   // answer to 0x9F; legacy parts answer zeros
  std::array<uint8_t, 2> legacyId;  // answer to 0xAB after its three dummy bytes, repeated
  bool sectorErase1K;               // 0xD7
  bool blockErase32K;               // 0x52
  bool blockErase64K;               // 0xD8
  uint16_t pageSize;                // page program 0x02; 0 when the part has none
  AaiKind aai;
  bool statusWriteNeedsEwsr;        // 0x50 must come right before 0x01
  // Datasheet typical busy times in microseconds, indexed by BusyKind; 0 where the part
  // lacks the operation.
  std::array<uint32_t, kBusyKindCount> typicalBusyUs;
};

const ChipTraits& TraitsOf(ChipModel model);

}  // namespace sim
