/*
 * Narrows the 64-bit file length to 32 bits only after the limit check, so nothing is truncated.
 */
#include "flasher/engine/image_size.h"

#include "platform/os/file_length.h"

std::optional<uint32_t> FlashableImageSize(std::FILE* image) {
  const std::optional<uint64_t> length = os::OpenFileLength(image);
  if (!length || *length > MaxImageSize) return std::nullopt;
  return static_cast<uint32_t>(*length);
}
