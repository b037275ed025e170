// SHA-256 through the hash Windows ships: CNG (bcrypt.dll), present since Windows Vista.
#include "platform/os/sha256.h"

#include <windows.h>

#include <bcrypt.h>

#include <vector>

namespace os {

// Owns the CNG handles and the progress flags; once failed or finished is set, Update takes no
// more data.
struct Sha256::State {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  std::vector<UCHAR> hashObject;  // the hash's working memory, which Windows 7 wants from us
  bool failed = false;
  bool finished = false;
  std::string digest;

  // The hash goes before its provider, and both go before hashObject, because members are
  // destroyed only after this body has run.
  ~State() {
    if (hash != nullptr) BCryptDestroyHash(hash);
    if (algorithm != nullptr) BCryptCloseAlgorithmProvider(algorithm, 0);
  }
};

namespace {
bool Succeeded(NTSTATUS status) { return status >= 0; }
}  // namespace

Sha256::Sha256() : state_(std::make_unique<State>()) {
  State& s = *state_;
  DWORD objectLength = 0;
  ULONG got = 0;
  // The || stops at the first failure, so the object length is asked only of an opened provider.
  s.failed = !Succeeded(BCryptOpenAlgorithmProvider(&s.algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) ||
             !Succeeded(BCryptGetProperty(s.algorithm, BCRYPT_OBJECT_LENGTH, reinterpret_cast<PUCHAR>(&objectLength),
                                          sizeof objectLength, &got, 0));
  if (s.failed) return;
  s.hashObject.resize(objectLength);
  s.failed = !Succeeded(BCryptCreateHash(s.algorithm, &s.hash, s.hashObject.data(), objectLength, nullptr, 0, 0));
}

Sha256::~Sha256() = default;

void Sha256::Update(const uint8_t* data, size_t size) {
  State& s = *state_;
  // BCryptHashData takes at most 4 GB at once.
  while (!s.failed && !s.finished && size > 0) {
    // Pieces are at most 1 GiB, so 2.5 GiB goes in as 1, 1 and 0.5.
    const ULONG piece = size > 0x40000000 ? 0x40000000 : static_cast<ULONG>(size);
    s.failed = !Succeeded(BCryptHashData(s.hash, const_cast<PUCHAR>(data), piece, 0));
    data += piece;
    size -= piece;
  }
}

// The first call finishes the hash and stores the text, which later calls return again. If any
// step failed, the result is an empty string.
std::string Sha256::HexDigest() {
  State& s = *state_;
  if (s.finished || s.failed) return s.digest;
  s.finished = true;
  UCHAR digest[32];
  if (!Succeeded(BCryptFinishHash(s.hash, digest, sizeof digest, 0))) return s.digest;
  static const char kDigits[] = "0123456789abcdef";
  for (const UCHAR byte : digest) {
    // High half first: 0xAF becomes "af".
    s.digest += kDigits[byte >> 4];
    s.digest += kDigits[byte & 0xF];
  }
  return s.digest;
}

}  // namespace os
