/*
 * Fits the image size to the chip and generates image files whose bytes depend only on their size,
 * so runs are repeatable.
 */
#include "flash_run_support.h"

#include <algorithm>
#include <vector>

namespace bench {

uint32_t ImageSizeOn(sim::ChipModel model, uint32_t wanted) {
  return model == sim::ChipModel::MacronixSmallPage ? std::min<uint32_t>(wanted, 0x10000) : wanted;
}

std::FILE* ImageFile(uint32_t size) {
  std::FILE* file = std::tmpfile();
  std::vector<unsigned char> chunk(0x10000);
  uint32_t x = size;
  for (uint32_t done = 0; done < size; done += chunk.size()) {
    for (unsigned char& b : chunk) {
      x = x * 1103515245u + 12345u;
      b = static_cast<unsigned char>(x >> 16);
    }
    // The last chunk is cut to fit: 0x18000 bytes are written as 0x10000, then 0x8000.
    std::fwrite(chunk.data(), 1, std::min<size_t>(chunk.size(), size - done), file);
  }
  std::rewind(file);
  return file;
}

}  // namespace bench
