/*
 * The size check leaves the file at its start, so one read of exactly that many bytes either
 * fetches the whole image or fails.
 */
#include "flasher/engine/image_copy.h"

#include <optional>

#include "flasher/engine/image_size.h"

ImageCopyResult ReadWholeImage(std::FILE* image, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const std::optional<uint32_t> size = FlashableImageSize(image);
  if (!size) return ImageCopyResult::TooLarge;
  bytes.resize(*size);
  if (std::fread(bytes.data(), 1, bytes.size(), image) != bytes.size()) {
    bytes.clear();
    return ImageCopyResult::Unreadable;
  }
  return ImageCopyResult::Read;
}
