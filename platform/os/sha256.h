#pragma once
// SHA-256 (FIPS 180-4) of bytes, as 64 lowercase hexadecimal digits, the form sha256sum
// prints. Windows: the hash Windows ships (CNG, bcrypt). Native build: a portable
// implementation, checked against the FIPS 180 test vectors.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace os {

// Bytes given in pieces, for a file written piece by piece.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(const uint8_t* data, size_t size);
  // The digest of everything given; the hash is then finished (Update no longer counts).
  // Empty when the system's hash could not be had.
  std::string HexDigest();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The digest of one piece of memory; empty when the system's hash could not be had.
std::string Sha256Hex(const uint8_t* data, size_t size);

}  // namespace os
