// SHA-256 against the test vectors of FIPS 180 (the NIST examples for SHA-256), whole and
// given in pieces of every awkward size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/os/sha256.h"

namespace {

struct Vector {
  const char* name;
  std::string message;
  const char* digest;
};

const Vector kVectors[] = {
    {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"one million a", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

const uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

TEST(Sha256Test, StandardVectors) {
  for (const Vector& v : kVectors) {
    EXPECT_EQ(os::Sha256Hex(Bytes(v.message), v.message.size()), v.digest) << v.name;
  }
}

// Pieces that end inside a block, on its end, across the padding's length field.
TEST(Sha256Test, PiecesGiveTheSameDigest) {
  for (const Vector& v : kVectors) {
    for (const size_t piece : {size_t{1}, size_t{3}, size_t{55}, size_t{56}, size_t{63}, size_t{64}, size_t{65},
                               size_t{1000}, size_t{65536}}) {
      os::Sha256 hash;
      for (size_t at = 0; at < v.message.size(); at += piece) {
        hash.Update(Bytes(v.message) + at, std::min(piece, v.message.size() - at));
      }
      EXPECT_EQ(hash.HexDigest(), v.digest) << v.name << " in pieces of " << piece;
    }
  }
}

// Messages of 55 to 64 bytes put the length field in the same block or the next one.
TEST(Sha256Test, PaddingAtTheBlockEdges) {
  const struct {
    size_t length;
    const char* digest;  // sha256sum of that many 'a'
  } cases[] = {
      {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
  };
  for (const auto& c : cases) {
    const std::string message(c.length, 'a');
    EXPECT_EQ(os::Sha256Hex(Bytes(message), message.size()), c.digest) << c.length;
  }
}

TEST(Sha256Test, DigestIsKeptAfterTheHashIsFinished) {
  os::Sha256 hash;
  hash.Update(Bytes("abc"), 3);
  const std::string digest = hash.HexDigest();
  hash.Update(Bytes("more"), 4);
  EXPECT_EQ(hash.HexDigest(), digest);
}

}  // namespace
