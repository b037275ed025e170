// SHA-256 as FIPS 180-4 gives it (sections 4.1.2, 4.2.2, 5.1.1, 5.3.3, 6.2), checked by
// tests/unit/os/sha256_test.cpp against the standard's test vectors.
#include "platform/os/sha256.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace os {
namespace {

// The round constants, one per round of Compress, used in this order.
constexpr std::array<uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::array<uint32_t, 8> kInitialHash = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr size_t kBlockBytes = 64;

// n must lie between 1 and 31: shifting a 32-bit value by 32 is undefined.
uint32_t RotateRight(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

// The running hash plus the block being filled. Between calls blockUsed stays below kBlockBytes,
// because Add compresses a block as soon as it is full.
struct Sha256::State {
  std::array<uint32_t, 8> hash = kInitialHash;
  std::array<uint8_t, kBlockBytes> block{};
  size_t blockUsed = 0;
  // Counts message bytes only: Update adds to it, while the padding goes through Add directly and
  // is left out.
  uint64_t totalBytes = 0;
  bool finished = false;
  std::string digest;

  // Folds the full block into hash. It neither checks nor resets blockUsed; Add does both.
  void Compress() {
    uint32_t w[64];
    for (int t = 0; t < 16; ++t) {
      // Bytes are read big-endian whatever the machine: 61 62 63 80 becomes 0x61626380. Widening
      // to 32 bits first keeps the shift by 24 out of signed int.
      w[t] = uint32_t{block[4 * t]} << 24 | uint32_t{block[4 * t + 1]} << 16 | uint32_t{block[4 * t + 2]} << 8 |
             uint32_t{block[4 * t + 3]};
    }
    // The other 48 words each mix four earlier ones, so they must be built in rising order. Sums
    // wrap modulo 2^32, as the algorithm requires.
    for (int t = 16; t < 64; ++t) {
      const uint32_t s0 = RotateRight(w[t - 15], 7) ^ RotateRight(w[t - 15], 18) ^ (w[t - 15] >> 3);
      const uint32_t s1 = RotateRight(w[t - 2], 17) ^ RotateRight(w[t - 2], 19) ^ (w[t - 2] >> 10);
      w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    uint32_t a = hash[0], b = hash[1], c = hash[2], d = hash[3], e = hash[4], f = hash[5], g = hash[6], h = hash[7];
    for (int t = 0; t < 64; ++t) {
      const uint32_t sum1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
      const uint32_t choose = (e & f) ^ (~e & g);
      const uint32_t t1 = h + sum1 + choose + kRoundConstants[t] + w[t];
      const uint32_t sum0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
      const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
      const uint32_t t2 = sum0 + majority;
      // The variables shift down one place from h upwards; another order would overwrite values
      // still needed. e takes the old d, and a is set last.
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    // The result is added to the hash from before the block, which chains the blocks together.
    hash[0] += a;
    hash[1] += b;
    hash[2] += c;
    hash[3] += d;
    hash[4] += e;
    hash[5] += f;
    hash[6] += g;
    hash[7] += h;
  }

  void Add(const uint8_t* data, size_t size) {
    while (size > 0) {
      // Takes no more than the block has room for: with 60 bytes used and 10 given, 4 complete the
      // block and the other 6 start the next one.
      const size_t take = std::min(size, kBlockBytes - blockUsed);
      std::memcpy(block.data() + blockUsed, data, take);
      blockUsed += take;
      data += take;
      size -= take;
      if (blockUsed == kBlockBytes) {
        Compress();
        blockUsed = 0;
      }
    }
  }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}
Sha256::~Sha256() = default;

void Sha256::Update(const uint8_t* data, size_t size) {
  // After HexDigest the block holds padding, so further bytes are ignored and the digest stays as
  // it was.
  if (state_->finished) return;
  state_->totalBytes += size;
  state_->Add(data, size);
}

std::string Sha256::HexDigest() {
  State& s = *state_;
  // A second call returns the stored digest; padding again would change the hash.
  if (s.finished) return s.digest;
  s.finished = true;
  // Padding (5.1.1): a 1 bit, zeros up to 56 bytes into a block, the length in bits.
  const uint64_t bits = s.totalBytes * 8;
  // For a 3-byte message: 0x80, 52 zeros, then the 8 length bytes fill one block. For 60 bytes,
  // 0x80 and 3 zeros complete the first block, and 56 zeros and the length form a second.
  const uint8_t one = 0x80;
  s.Add(&one, 1);
  const uint8_t zero = 0;
  while (s.blockUsed != kBlockBytes - 8) s.Add(&zero, 1);
  uint8_t length[8];
  // Most significant byte first: 24 bits gives seven zero bytes and then 0x18. These 8 bytes fill
  // the block, so Add compresses it and hash is final.
  for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  s.Add(length, sizeof length);
  static const char kDigits[] = "0123456789abcdef";
  for (const uint32_t word : s.hash) {
    // Highest four bits first, so leading zeros are kept and each word gives 8 digits.
    for (int shift = 28; shift >= 0; shift -= 4) s.digest += kDigits[(word >> shift) & 0xF];
  }
  return s.digest;
}

}  // namespace os
