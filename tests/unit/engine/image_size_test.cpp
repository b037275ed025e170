// Which image lengths a run accepts: every length is taken in 64 bits, so one past 2 GB
// or 4 GB is neither lost nor wrapped onto a small size. And the copy a run flashes is the
// whole file as long as its size was taken, or nothing.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "flasher/engine/image_copy.h"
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

// A stream whose end lies `length` bytes from its start but that gives only `bytes`: a
// file that shrank between taking its size and reading it.
struct ShrinkingFile {
  std::string bytes;
  off64_t length;
  off64_t at = 0;
};

std::FILE* OpenShrinking(ShrinkingFile& file) {
  cookie_io_functions_t io{};
  io.read = [](void* cookie, char* buffer, size_t size) -> ssize_t {
    ShrinkingFile& f = *static_cast<ShrinkingFile*>(cookie);
    const off64_t left = std::max<off64_t>(0, static_cast<off64_t>(f.bytes.size()) - f.at);
    const size_t given = std::min<size_t>(size, static_cast<size_t>(left));
    std::memcpy(buffer, f.bytes.data() + f.at, given);
    f.at += static_cast<off64_t>(given);
    return static_cast<ssize_t>(given);
  };
  io.seek = [](void* cookie, off64_t* offset, int whence) -> int {
    ShrinkingFile& f = *static_cast<ShrinkingFile*>(cookie);
    f.at = *offset + (whence == SEEK_END ? f.length : whence == SEEK_CUR ? f.at : 0);
    *offset = f.at;
    return 0;
  };
  return fopencookie(&file, "rb", io);
}

TEST(ImageCopyTest, FileThatGivesFewerBytesThanItsSizeIsRefusedNotPadded) {
  struct Case {
    std::string bytes;
    off64_t length;
    ImageCopyResult result;
  };
  const std::string bank(0x10000, '\x5A');
  const Case cases[] = {
      {bank + "\x01", 0x10001, ImageCopyResult::Read},
      {bank, 0x10001, ImageCopyResult::Unreadable},
      {bank.substr(1), 0x10000, ImageCopyResult::Unreadable},
      {"", 0x10000, ImageCopyResult::Unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes.size()) + " of " + std::to_string(c.length) + " bytes");
    ShrinkingFile file{c.bytes, c.length};
    std::FILE* image = OpenShrinking(file);
    ASSERT_NE(image, nullptr);
    std::vector<uint8_t> copy = {1, 2, 3};
    EXPECT_EQ(ReadWholeImage(image, copy), c.result);
    if (c.result == ImageCopyResult::Read) {
      EXPECT_EQ(copy, std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
    } else {
      EXPECT_TRUE(copy.empty()) << copy.size() << " bytes kept";
    }
    std::fclose(image);
  }
}

}  // namespace
