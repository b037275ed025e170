#include "deployment/kit_check.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>

#include "platform/os/open_denying_writers.h"
#include "platform/os/sha256.h"

namespace {

constexpr size_t kSumHexDigits = 64;
// Far more than a kit's few lines; a longer file is no kit's list and vouches for nothing.
constexpr size_t kSumsFileLimitBytes = 1024 * 1024;
constexpr size_t kReadPieceBytes = 64 * 1024;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// What SHA256SUMS in the kit folder holds; nullopt when there is none, an empty text
// marked unreadable when it is there but cannot be read whole.
struct SumsFile {
  bool readable = false;
  std::string text;
};

std::optional<SumsFile> ReadSumsFile(const std::filesystem::path& kitFolder) {
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(os::OpenForReadingDenyingWriters(kitFolder / KitSumsFileName));
  if (!file) {
    if (errno == ENOENT) return std::nullopt;
    return SumsFile{};
  }
  std::string text(kSumsFileLimitBytes + 1, '\0');
  const size_t read = std::fread(text.data(), 1, text.size(), file.get());
  if (std::ferror(file.get()) || read > kSumsFileLimitBytes) return SumsFile{};
  text.resize(read);
  return SumsFile{true, text};
}

std::string LastPathPart(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The sum of the first line, in the form sha256sum writes ("SUM  NAME", or "SUM *NAME"),
// that lists the name; empty when none does. Other lines are passed over.
std::string ListedSum(const std::string& sumsText, const std::string& name) {
  size_t start = 0;
  while (start < sumsText.size()) {
    size_t end = sumsText.find('\n', start);
    if (end == std::string::npos) end = sumsText.size();
    std::string line = sumsText.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < kSumHexDigits + 3 || line[kSumHexDigits] != ' ') continue;
    const std::string sum = line.substr(0, kSumHexDigits);
    if (!std::all_of(sum.begin(), sum.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
      continue;
    }
    const char mode = line[kSumHexDigits + 1];
    if (mode != ' ' && mode != '*') continue;
    if (SameName(LastPathPart(line.substr(kSumHexDigits + 2)), name)) return Lowercase(sum);
  }
  return {};
}

// The file's bytes are hashed only when the kit has a list to check them against.
template <typename HashBytes>
std::optional<KitFileMismatch> Check(const std::filesystem::path& kitFolder, const std::string& filePath,
                                     HashBytes hash) {
  const std::optional<SumsFile> sums = ReadSumsFile(kitFolder);
  if (!sums) return std::nullopt;
  KitFileMismatch mismatch{LastPathPart(filePath), {}, hash()};
  if (sums->readable) mismatch.expected = ListedSum(sums->text, mismatch.file);
  // A hash that could not be had matches nothing.
  if (!mismatch.found.empty() && mismatch.expected == mismatch.found) return std::nullopt;
  return mismatch;
}

// The sum of the stream's bytes from its start, which it is wound back to; empty without a
// stream or when it cannot be read through.
std::string StreamSum(std::FILE* file) {
  if (file == nullptr) return {};
  os::Sha256 hash;
  std::rewind(file);
  std::unique_ptr<uint8_t[]> piece = std::make_unique<uint8_t[]>(kReadPieceBytes);
  size_t read = 0;
  while ((read = std::fread(piece.get(), 1, kReadPieceBytes, file)) > 0) hash.Update(piece.get(), read);
  const bool whole = !std::ferror(file);
  std::rewind(file);
  const std::string sum = hash.HexDigest();
  return whole ? sum : std::string();
}

}  // namespace

namespace deployment {

std::optional<KitFileMismatch> CheckKitBytes(const std::filesystem::path& kitFolder, const std::string& filePath,
                                             const uint8_t* data, size_t size) {
  return Check(kitFolder, filePath, [&] { return os::Sha256Hex(data, size); });
}

std::optional<KitFileMismatch> CheckKitFile(const std::filesystem::path& kitFolder, const std::string& filePath,
                                            std::FILE* file) {
  return Check(kitFolder, filePath, [&] { return StreamSum(file); });
}

std::string KitMismatchText(const KitFileMismatch& mismatch) {
  return "The file " + mismatch.file + " does not match the update kit. Copy the whole kit again.";
}

std::string KitMismatchLogValue(const KitFileMismatch& mismatch) {
  const std::string expected = mismatch.expected.empty() ? std::string("none in ") + KitSumsFileName : mismatch.expected;
  const std::string found = mismatch.found.empty() ? std::string("none, not readable") : mismatch.found;
  return mismatch.file + " refused, SHA-256 expected " + expected + ", found " + found;
}

}  // namespace deployment
