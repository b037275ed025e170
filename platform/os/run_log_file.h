#pragma once
// KorrinFlash.log in the program's folder, the run log both programs append to for whoever
// deploys the update to many machines: one block per run, UTF-8 with CR LF. Writing it
// never changes how a run ends.
#include <cstdint>
#include <string>

// The file is renamed to this once it has grown past RunLogRotateBytes (an older one
// is replaced) and a new one is started.
constexpr const char* RunLogFileName = "KorrinFlash.log";
constexpr const char* RunLogOldFileName = "KorrinFlash.log.1";
constexpr uint64_t RunLogRotateBytes = 1024 * 1024;

namespace os {

// One block: a title line naming the program, "Key: value" lines, an empty line.
class RunLogBlock {
 public:
  explicit RunLogBlock(const std::string& program) : text_("== " + program + " run ==\r\n") {}
  void Line(const std::string& key, const std::string& value) { text_ += key + ": " + value + "\r\n"; }
  std::string Text() const { return text_ + "\r\n"; }

 private:
  std::string text_;
};

// Appends the text to the run log, rotating it first; failures are ignored.
void AppendToRunLog(const std::string& text);

}  // namespace os
