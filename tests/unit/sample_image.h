#pragma once
// Deterministic image bytes for the tests: the same seed gives the same image every run.
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> SampleImage(uint32_t size, uint32_t seed = 7) {
  std::vector<uint8_t> image(size);
  for (uint8_t& b : image) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<uint8_t>(seed >> 16);
  }
  return image;
}
