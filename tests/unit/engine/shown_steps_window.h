#pragma once
// A window that records a run as the steps it showed: each status text with what its step
// did around it (ProgressBar1, Lbl_Process, when Lbl_status was repainted, the pause), and
// the actions that belong to no text. A step's actions come in one order: the label repaint
// before the memo line, the memo line, the progress position, the percentage, the label
// repaint at the end, the pause. An action out of that order does not join its step; it
// shows as a row of its own, so a table of the expected steps catches it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flasher/engine/flash_procedure.h"

namespace enginetest {

// When a step repaints Lbl_status.
enum LabelRepaint { kBeforeMemoLine, kAtEnd, kNotRepainted };

// ProgressBar1 or Lbl_Process left as it was.
constexpr std::nullopt_t kUnchanged = std::nullopt;
// Rows of actions outside any step.
constexpr const char* kNoText = "";
constexpr const char* kWindowRepainted = "(window repainted)";
constexpr const char* kEcVersionShown = "(EC version shown)";

struct ShownStep {
  std::string text;
  std::optional<int> progress = kUnchanged;
  std::optional<std::string> percent = kUnchanged;
  LabelRepaint repaint = kNotRepainted;
  int pauseMs = 0;
};

inline std::string Describe(const ShownStep& step) {
  static const char* const kRepaint[] = {"label before memo", "label at end", "label not repainted"};
  return "\"" + step.text + "\", " +
         (step.progress ? std::to_string(*step.progress) : std::string("-")) + ", " +
         (step.percent ? "\"" + *step.percent + "\"" : std::string("-")) + ", " +
         kRepaint[static_cast<int>(step.repaint)] + ", " + std::to_string(step.pauseMs) + " ms\n";
}

inline std::string Describe(const std::vector<ShownStep>& steps) {
  std::string text;
  for (const ShownStep& step : steps) text += Describe(step);
  return text;
}

class ShownStepsWindow : public FlashRunWindow {
 public:
  std::vector<ShownStep> steps;
  std::wstring checksum;
  // Sees every action as it happens, in the middle of the run: "memo:<text>", "window", ...
  std::function<void(const std::string&)> onAction;

  void SetStatusCaption(const std::wstring& text) override {
    Seen("caption:" + Narrow(text));
    Open(Narrow(text), Phase::Caption);
  }
  void RepaintStatusLabel() override {
    Seen("label");
    if (open_ && phase_ == Phase::Caption) {
      Current().repaint = kBeforeMemoLine;
      phase_ = Phase::LabelBefore;
    } else if (open_ && Current().text != kNoText && phase_ >= Phase::MemoLine && phase_ < Phase::LabelAtEnd) {
      Current().repaint = kAtEnd;
      phase_ = Phase::LabelAtEnd;
    } else {
      Lone("(label repainted out of order)");
    }
  }
  void AppendStatusLine() override {
    Seen("memo:" + caption_);
    if (open_ && phase_ < Phase::MemoLine) {
      phase_ = Phase::MemoLine;
    } else {
      Lone("(memo line out of order: " + caption_ + ")");
    }
  }
  void SetProgress(int position) override {
    Seen("progress:" + std::to_string(position));
    if (!Takes(Phase::Progress)) Open(kNoText, Phase::MemoLine);
    Current().progress = position;
    phase_ = Phase::Progress;
  }
  void ShowPercent(const std::wstring& text) override {
    Seen("percent:" + Narrow(text));
    if (!Takes(Phase::Percent)) Open(kNoText, Phase::MemoLine);
    Current().percent = Narrow(text);
    phase_ = Phase::Percent;
  }
  void RepaintWindow() override {
    Seen("window");
    Lone(kWindowRepainted);
  }
  void ShowChecksum(const std::wstring& text) override { checksum = text; }
  void ShowEcVersion() override {
    Seen("version");
    Lone(kEcVersionShown);
  }
  void Pause(uint32_t ms) override {
    Seen("pause:" + std::to_string(ms));
    if (!Takes(Phase::Pause)) Open(kNoText, Phase::MemoLine);
    Current().pauseMs = static_cast<int>(ms);
    phase_ = Phase::Pause;
  }

 private:
  enum class Phase { Caption, LabelBefore, MemoLine, Progress, Percent, LabelAtEnd, Pause };

  static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

  void Seen(const std::string& action) {
    if (onAction) onAction(action);
  }
  ShownStep& Current() { return steps.back(); }
  // The open step takes an action of this phase when its memo line is shown and nothing
  // of this phase or a later one came yet.
  bool Takes(Phase phase) const { return open_ && phase_ >= Phase::MemoLine && phase_ < phase; }
  // A status text whose memo line never came says so.
  void CloseOpenStep() {
    if (open_ && phase_ < Phase::MemoLine) Current().text += " (no memo line)";
  }
  void Open(const std::string& text, Phase phase) {
    CloseOpenStep();
    if (phase == Phase::Caption) caption_ = text;
    steps.push_back(ShownStep{text});
    open_ = true;
    phase_ = phase;
  }
  void Lone(const std::string& text) {
    CloseOpenStep();
    steps.push_back(ShownStep{text});
    open_ = false;
  }

  std::string caption_;
  bool open_ = false;
  Phase phase_ = Phase::Caption;
};

}  // namespace enginetest
