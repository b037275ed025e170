// Which image lengths a run accepts: every length is taken in 64 bits, so one past 2 GB
// or 4 GB is neither lost nor wrapped onto a small size.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "flasher/engine/image_size.h"

namespace {

TEST(ImageSizeTest, LengthsUpToSixteenMegabytesAreAcceptedAndNoneBeyond) {
  struct Case {
    uint64_t length;
    std::optional<uint32_t> accepted;
  };
  const Case cases[] = {
      {0, 0u},
      {1, 1u},
      {MaxImageSize, MaxImageSize},
      {MaxImageSize + 1, std::nullopt},
      {(uint64_t{2} << 30) + (1 << 20), std::nullopt},
      {(uint64_t{4} << 30) + 100, std::nullopt},
  };
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("kf-sized-image-" + std::to_string(getpid()) + ".bin");
  for (const Case& c : cases) {
    std::ofstream{path, std::ios::binary};
    std::filesystem::resize_file(path, c.length);  // sparse: costs no disk
    std::FILE* image = std::fopen(path.c_str(), "rb");
    ASSERT_NE(image, nullptr);
    std::fgetc(image);
    EXPECT_EQ(FlashableImageSize(image), c.accepted) << c.length;
    EXPECT_EQ(std::ftell(image), 0) << c.length << ": left at the start";
    std::fclose(image);
  }
  std::filesystem::remove(path);
}

}  // namespace
