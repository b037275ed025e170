// SHA-256 through the hash Windows ships: CNG (bcrypt.dll), present since Windows Vista.
// bcrypt.dll is not one of the system's known DLLs, so it is not imported (the loader would
// look for it in the program's folder first): it is loaded by its full path in the system
// directory.
#include "platform/os/sha256.h"

#include <windows.h>

#include <bcrypt.h>

#include <vector>

#include "platform/os/module_loader.h"
#include "platform/os/system_directory.h"

namespace os {
namespace {

// The CNG entry points the hash takes; all null when bcrypt.dll or one of them is missing.
struct Cng {
  decltype(&BCryptOpenAlgorithmProvider) OpenAlgorithmProvider = nullptr;
  decltype(&BCryptGetProperty) GetProperty = nullptr;
  decltype(&BCryptCreateHash) CreateHash = nullptr;
  decltype(&BCryptHashData) HashData = nullptr;
  decltype(&BCryptFinishHash) FinishHash = nullptr;
  decltype(&BCryptDestroyHash) DestroyHash = nullptr;
  decltype(&BCryptCloseAlgorithmProvider) CloseAlgorithmProvider = nullptr;
};

template <typename Function>
bool Find(ModuleHandle module, const char* name, Function& function) {
  function = reinterpret_cast<Function>(FindSymbol(module, name));
  return function != nullptr;
}

// Loaded once and kept for the process.
const Cng& SystemCng() {
  static const Cng cng = [] {
    Cng found;
    const ModuleHandle module = LoadModule(SystemDirectory() + "\\bcrypt.dll");
    if (module == nullptr) return Cng{};
    const bool complete = Find(module, "BCryptOpenAlgorithmProvider", found.OpenAlgorithmProvider) &&
                          Find(module, "BCryptGetProperty", found.GetProperty) &&
                          Find(module, "BCryptCreateHash", found.CreateHash) &&
                          Find(module, "BCryptHashData", found.HashData) &&
                          Find(module, "BCryptFinishHash", found.FinishHash) &&
                          Find(module, "BCryptDestroyHash", found.DestroyHash) &&
                          Find(module, "BCryptCloseAlgorithmProvider", found.CloseAlgorithmProvider);
    return complete ? found : Cng{};
  }();
  return cng;
}

bool Succeeded(NTSTATUS status) { return status >= 0; }

}  // namespace

struct Sha256::State {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  std::vector<UCHAR> hashObject;  // the hash's working memory, which Windows 7 wants from us
  bool failed = false;
  bool finished = false;
  std::string digest;

  ~State() {
    if (hash != nullptr) SystemCng().DestroyHash(hash);
    if (algorithm != nullptr) SystemCng().CloseAlgorithmProvider(algorithm, 0);
  }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  State& s = *state_;
  const Cng& cng = SystemCng();
  DWORD objectLength = 0;
  ULONG got = 0;
  s.failed = cng.OpenAlgorithmProvider == nullptr ||
             !Succeeded(cng.OpenAlgorithmProvider(&s.algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) ||
             !Succeeded(cng.GetProperty(s.algorithm, BCRYPT_OBJECT_LENGTH, reinterpret_cast<PUCHAR>(&objectLength),
                                        sizeof objectLength, &got, 0));
  if (s.failed) return;
  s.hashObject.resize(objectLength);
  s.failed = !Succeeded(cng.CreateHash(s.algorithm, &s.hash, s.hashObject.data(), objectLength, nullptr, 0, 0));
}

Sha256::~Sha256() = default;

void Sha256::Update(const uint8_t* data, size_t size) {
  State& s = *state_;
  // BCryptHashData takes at most 4 GB at once.
  while (!s.failed && !s.finished && size > 0) {
    const ULONG piece = size > 0x40000000 ? 0x40000000 : static_cast<ULONG>(size);
    s.failed = !Succeeded(SystemCng().HashData(s.hash, const_cast<PUCHAR>(data), piece, 0));
    data += piece;
    size -= piece;
  }
}

std::string Sha256::HexDigest() {
  State& s = *state_;
  if (s.finished || s.failed) return s.digest;
  s.finished = true;
  UCHAR digest[32];
  if (!Succeeded(SystemCng().FinishHash(s.hash, digest, sizeof digest, 0))) return s.digest;
  static const char kDigits[] = "0123456789abcdef";
  for (const UCHAR byte : digest) {
    s.digest += kDigits[byte >> 4];
    s.digest += kDigits[byte & 0xF];
  }
  return s.digest;
}

}  // namespace os
