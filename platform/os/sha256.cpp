/*
 * Hashes one buffer by a single Update and HexDigest.
 */
#include "platform/os/sha256.h"

namespace os {

std::string Sha256Hex(const uint8_t* data, size_t size) {
  Sha256 hash;
  hash.Update(data, size);
  return hash.HexDigest();
}

}  // namespace os
