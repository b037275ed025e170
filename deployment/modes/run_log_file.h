#pragma once
// KorrinFlash.log in the program's folder, the run log both programs append to for whoever
// deploys the update to many machines: one block per run, UTF-8 with CR LF. Writing it
// never changes how a run ends.
//
// A block may be written in parts (written ahead: its head before a flash run erases
// anything, a line as each bank ends, the rest at the end), so that a run cut off half-way
// still leaves what it did. Every part is flushed to disk before the call returns.
#include <cstdint>
#include <string>

// Once the file has grown past RunLogRotateBytes, the next block that starts renames it to
// RunLogOldFileName in one step that replaces an older one (a rename that fails leaves both
// files as they were, and the new block goes on the end of the current one), and starts a
// new file. Only a new block rotates: a block is never split across the two files.
constexpr const char* RunLogFileName = "KorrinFlash.log";
constexpr const char* RunLogOldFileName = "KorrinFlash.log.1";
constexpr uint64_t RunLogRotateBytes = 1024 * 1024;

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

// Starts a new block with this text (a whole block, or its first part): rotates the log
// first when it is due, and ends with an empty line a block that a run cut off left open.
// False when the text could not be written and flushed; failures change nothing else.
bool StartRunLogBlock(const std::string& text);

// More lines of the block started last; never rotates. False as above.
bool ContinueRunLogBlock(const std::string& text);

}  // namespace deployment
