#pragma once
// KorrinFlash.log in the program's folder, the run log both programs append to for whoever
// deploys the update to many machines: one block per run, UTF-8 with CR LF. Writing it
// never changes how a run ends.
//
// A block may be written in parts (written ahead: its head before a flash run erases
// anything, a line as each bank ends, the rest at the end), so that a run cut off half-way
// still leaves what it did. Every part is flushed to disk before the call returns.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// Once the file has grown past RunLogRotateBytes, the next block that starts renames it to
// RunLogOldFileName in one step that replaces an older one (a rename that fails leaves both
// files as they were, and the new block goes on the end of the current one), and starts a
// new file. Only a new block rotates: a block is never split across the two files.
constexpr const char* RunLogFileName = "KorrinFlash.log";
constexpr const char* RunLogOldFileName = "KorrinFlash.log.1";
constexpr uint64_t RunLogRotateBytes = 1024 * 1024;
// The detection runs (Quillon /check, KorrinFlash /version), which a management tool starts
// every few hours, keep a log of their own, rotated the same way, so that they never push a
// flash run's block out of the run log.
constexpr const char* RunLogCheckFileName = "KorrinFlash-check.log";
constexpr const char* RunLogCheckOldFileName = "KorrinFlash-check.log.1";

// The copy a deployment tool asks for with /log=PATH gets whole blocks only, each written
// when no flash mode is open (a block written ahead goes to it once its run has ended), on
// a thread of its own waited for at most this long: a share that does not answer never
// holds a run up. A copy not written in time is given up for the rest of the run.
constexpr uint32_t RunLogCopyLimitMs = 10000;

namespace deployment {

// One block: a title line naming the program, "Key: value" lines, an empty line.
class RunLogBlock {
 public:
  explicit RunLogBlock(const std::string& program) : text_(Title(program)) {}
  void Line(const std::string& key, const std::string& value) { text_ += LineText(key, value); }
  std::string Text() const { return text_ + End(); }

  static std::string Title(const std::string& program) { return "== " + program + " run ==\r\n"; }
  static std::string LineText(const std::string& key, const std::string& value) {
    return key + ": " + value + "\r\n";
  }
  // The empty line that ends a block.
  static std::string End() { return "\r\n"; }

 private:
  std::string text_;
};

// Starts a new block with this whole block: rotates the log first when it is due, and ends
// with an empty line a block that a run cut off left open; then copies it to /log=PATH.
// False when the text could not be written to the log and flushed; failures change nothing
// else.
bool StartRunLogBlock(const std::string& text);

// The same for the first part of a block written ahead, in the log alone.
bool StartRunLogBlockAhead(const std::string& text);

// More lines of the block started last, in the log alone; never rotates. False as above.
bool ContinueRunLogBlock(const std::string& text);

// A whole block written ahead, once its run has ended, to /log=PATH.
void CopyRunLogBlock(const std::string& block);

// How the copy is written: appends the text to the file, true once it is written. For the
// tests, with the time it is waited for; nullptr for the file write itself.
using RunLogCopyWriter = std::function<bool(const std::filesystem::path&, const std::string&)>;
void SetRunLogCopyWriter(RunLogCopyWriter writer, uint32_t limitMs = RunLogCopyLimitMs);

}  // namespace deployment
