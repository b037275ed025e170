// Writes a sample EC firmware image: pseudo-random bytes that depend only on the image's
// name, with a block that says what it is at a fixed offset:
//
//   0x100  "KORRIN EC " and the name, zero-padded to 16 bytes
//   0x110  the version: two bytes, major and minor (3 and 0x41 read as "3.41")
//
// The simulated notebook copies the version bytes into its EC space each time its EC
// starts, so a flash changes the version the flasher reads.
//
// Usage: sample_image OUTPUT SIZE NAME MAJOR MINOR   (numbers decimal or 0x hexadecimal)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kIdentityOffset = 0x100;
constexpr size_t kIdentitySize = 16;
constexpr size_t kVersionOffset = 0x110;
constexpr char kIdentityPrefix[] = "KORRIN EC ";

bool ParseNumber(const char* text, unsigned long max, unsigned long* value) {
  char* end = nullptr;
  *value = std::strtoul(text, &end, 0);
  return *text != '\0' && *end == '\0' && *value <= max;
}

// FNV-1a, so that each name has its own byte stream.
uint32_t Seed(const std::string& name) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  return hash | 1u;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long size = 0, major = 0, minor = 0;
  if (argc != 6 || !ParseNumber(argv[2], 0x1000000, &size) || size < kVersionOffset + 2 ||
      !ParseNumber(argv[4], 0xFF, &major) || !ParseNumber(argv[5], 0xFF, &minor)) {
    std::fprintf(stderr, "usage: sample_image OUTPUT SIZE NAME MAJOR MINOR\n");
    return 2;
  }
  const std::string name = argv[3];
  const std::string identity = kIdentityPrefix + name;
  if (identity.size() > kIdentitySize) {
    std::fprintf(stderr, "sample_image: the name '%s' is too long\n", name.c_str());
    return 2;
  }

  std::vector<uint8_t> image(size);
  uint32_t state = Seed(name);
  for (uint8_t& byte : image) {  // xorshift32
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<uint8_t>(state >> 24);
  }
  std::memset(&image[kIdentityOffset], 0, kIdentitySize);
  std::memcpy(&image[kIdentityOffset], identity.data(), identity.size());
  image[kVersionOffset] = static_cast<uint8_t>(major);
  image[kVersionOffset + 1] = static_cast<uint8_t>(minor);

  std::FILE* out = std::fopen(argv[1], "wb");
  bool written = out != nullptr && std::fwrite(image.data(), 1, image.size(), out) == image.size();
  if (out != nullptr && std::fclose(out) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "sample_image: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
