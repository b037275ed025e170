#pragma once
// The size a chip states in its JEDEC identification (maker, memory type, density code).
// Makers count their density codes in their own ways, and one code means different sizes in
// two families of one maker, so only the codes listed for a maker and memory type are read;
// any other answer states no size, and the run makes no capacity check for it.
#include <cstdint>
#include <optional>

std::optional<uint64_t> JedecCapacityBytes(uint8_t maker, uint8_t memoryType, uint8_t density);
