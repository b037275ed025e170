#include "flasher/engine/chip_capacity.h"

namespace {

constexpr uint64_t KB = 1024;
constexpr uint64_t MB = 1024 * KB;

// A run of density codes of one maker and memory type: the first code means bytesOfFirst,
// each next one twice the size before it.
struct DensityRun {
  uint8_t maker;
  uint8_t memoryType;
  uint8_t firstCode;
  uint8_t lastCode;
  uint64_t bytesOfFirst;
};

// From the makers' datasheets.
constexpr DensityRun kRuns[] = {
    {0xEF, 0x30, 0x11, 0x17, 128 * KB},  // Winbond W25X10 .. W25X64
    {0xEF, 0x40, 0x13, 0x19, 512 * KB},  // Winbond W25Q40 .. W25Q256
    {0xEF, 0x60, 0x15, 0x18, 2 * MB},    // Winbond W25Q16DW .. W25Q128FW
    {0xC2, 0x20, 0x10, 0x19, 64 * KB},   // Macronix MX25L512 .. MX25L25635
    {0xC8, 0x40, 0x13, 0x19, 512 * KB},  // GigaDevice GD25Q40 .. GD25Q256
    {0xC8, 0x60, 0x15, 0x18, 2 * MB},    // GigaDevice GD25LQ16 .. GD25LQ128
    {0xBF, 0x25, 0x8C, 0x8E, 256 * KB},  // SST25VF020B, SST25VF040B, SST25VF080B
    {0xBF, 0x25, 0x41, 0x41, 2 * MB},    // SST25VF016B
    {0xBF, 0x25, 0x4A, 0x4B, 4 * MB},    // SST25VF032B, SST25VF064C
    {0x01, 0x02, 0x14, 0x16, 2 * MB},    // Spansion S25FL016A, S25FL032A/P, S25FL064A/P: a code short
    {0x01, 0x20, 0x18, 0x18, 16 * MB},   // Spansion S25FL128P, S25FL129P
};

}  // namespace

std::optional<uint64_t> JedecCapacityBytes(uint8_t maker, uint8_t memoryType, uint8_t density) {
  for (const DensityRun& run : kRuns) {
    if (run.maker == maker && run.memoryType == memoryType && density >= run.firstCode && density <= run.lastCode) {
      return run.bytesOfFirst << (density - run.firstCode);
    }
  }
  return std::nullopt;
}
