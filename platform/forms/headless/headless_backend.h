#pragma once
// A backend without windows. It records, in order, what a person would have seen on the
// screen (captions, texts, visibility, checks, memo lines, repaints, message boxes, the
// error box, the open-file dialog), plays the user's part when a test asks it to, and
// answers the open-file dialog from a script.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/backend.h"

namespace forms {

class PageControl;
class Edit;

struct RecordEntry {
  enum class What {
    Caption, Text, Visible, Enabled, Checked, Bounds, Font, Lines, Position, ActivePage, Alpha,
    MemoLine, Repaint, Activated,
    MessageBox, ErrorBox, OpenDialog,
    AppTitle, AppExStyle, AppHidden,
  };
  What what;
  std::string control;  // control name; empty for boxes and the application window
  std::wstring text;    // caption, text, memo line, box text, chosen file, page name
  int value = 0;        // visible/enabled/checked 0 or 1, position, alpha, outer height, style
  std::wstring caption; // caption of a box

  bool operator==(const RecordEntry& other) const {
    return what == other.what && control == other.control && text == other.text && value == other.value &&
           caption == other.caption;
  }
};

// One line per entry, for readable test failures: `Lbl_status Caption "Ready"`,
// `Panel1 Visible 0`.
std::wstring Describe(const RecordEntry& entry);

class HeadlessBackend : public Backend {
 public:
  // Title bar and frames of the headless window, in pixels.
  static constexpr int kFrameWidth = 6;
  static constexpr int kFrameHeight = 28;

  const std::vector<RecordEntry>& Record() const { return record_; }
  std::vector<std::wstring> DescribedRecord() const;
  // Entries of one kind, in order.
  std::vector<RecordEntry> Entries(RecordEntry::What what) const;
  void ClearRecord() { record_.clear(); }

  // Called when a modal box or dialog is shown, after it was recorded (a test looks at
  // the window as it is while the box is open).
  std::function<void(const RecordEntry&)> onModal;
  // Called each time the window answers while a long operation waits: a test plays there
  // the system or another program sending the window a message.
  std::function<void()> onAnswerWhileWaiting;

  // The next open-file dialogs: a path is chosen, nullopt cancels. With no answer left
  // the dialog is cancelled.
  void AnswerOpenDialog(std::optional<std::wstring> fileName) { openAnswers_.push_back(std::move(fileName)); }

  // The user's part. Each runs as the message loop would run it (an Error goes to the
  // error box); a disabled control ignores a click and false is returned.
  bool Click(Control& control);
  bool DoubleClick(Control& control);
  void Type(Edit& edit, const std::wstring& text);
  void SelectPage(PageControl& pages, int index);
  // The title bar's close, or WM_CLOSE from another program; false when refused.
  bool Close();
  // What the user does while Application::Run's message loop runs, after the events the
  // application queued; after the last one the user closes the main form.
  void QueueUserAction(std::function<void()> action) { userActions_.push_back(std::move(action)); }

  void MakeWindows(Form& form) override;
  void ReleaseWindows(Form& form) override;
  void Changed(Control& control, Change what) override;
  void MemoLineAdded(Memo& memo, const std::wstring& line) override;
  void Repaint(Control& control) override;
  std::wstring ProgramName() override;
  void ApplicationTitleChanged(const std::wstring& title) override;
  void ApplicationExStyleChanged(uint32_t exStyle) override;
  void ApplicationWindowHidden() override;
  void RunMessageLoop(Application& application) override;
  void PostQuit(int) override {}
  void EventQueued() override {}
  void AnswerSentMessages() override;

  void ShowMessageBox(const std::wstring& text, const std::wstring& caption, MessageIcon icon) override;
  void ShowErrorBox(const std::wstring& text, const std::wstring& caption) override;
  bool RunOpenDialog(const std::wstring& filter, std::wstring* fileName) override;

 private:
  void Add(RecordEntry entry);
  void Modal(RecordEntry entry);

  std::vector<RecordEntry> record_;
  std::deque<std::optional<std::wstring>> openAnswers_;
  std::deque<std::function<void()>> userActions_;
};

}  // namespace forms
