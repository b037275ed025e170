#pragma once
// The kit checks itself: when its folder holds SHA256SUMS (the release kit does), a file is
// used only when its SHA-256 matches its line there. The launcher checks flash.dll before
// loading it and KorrinFlash.exe before starting it; the flasher checks the image it is
// about to flash on the copy it read whole. A kit without SHA256SUMS is not checked.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

constexpr const char* KitSumsFileName = "SHA256SUMS";
// The run log's key of the line that names a refused file.
constexpr const char* KitCheckLogKey = "Kit check";

// A file the kit does not vouch for.
struct KitFileMismatch {
  std::string file;      // its name, as SHA256SUMS lists names
  std::string expected;  // its sum there; empty when SHA256SUMS has no line for it or cannot be read
  std::string found;     // the sum of its bytes
};

namespace deployment {

// The check of these bytes against the kit folder's list: nullopt when the folder holds no
// SHA256SUMS, or when a line there for the file's name (its last path part; case and
// either slash do not matter) has the bytes' sum. The kit folder is the programs' own
// folder, wherever the file itself lies.
std::optional<KitFileMismatch> CheckKitBytes(const std::filesystem::path& kitFolder, const std::string& filePath,
                                             const uint8_t* data, size_t size);

// The same for a file read from its start through the open stream, which stays open: the
// caller keeps it open (denying writers) until the file is used, so that what was checked
// is what gets used. A null stream is a file that could not be opened: it has no sum.
std::optional<KitFileMismatch> CheckKitFile(const std::filesystem::path& kitFolder, const std::string& filePath,
                                            std::FILE* file);

// The message a person is shown: "The file NAME does not match the update kit. Copy the
// whole kit again."
std::string KitMismatchText(const KitFileMismatch& mismatch);

// The run log's line for it: the value naming the file, the sum expected and the sum found.
std::string KitMismatchLogValue(const KitFileMismatch& mismatch);

}  // namespace deployment
