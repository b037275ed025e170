/*
 * Takes the place of real windows: it appends an entry to record_ for the changes, repaints and
 * boxes the form layer reports, and plays scripted user actions and file dialog answers. Control
 * setters arrive through Changed and boxes through Modal; both can activate a form, whose
 * OnActivate handler may add further entries before the first call returns. Click, Type and Close
 * come from the other side and enter the form layer where a window's input would. The message loop
 * waits for no input and ends when the script runs out.
 */
#include "platform/forms/headless/headless_backend.h"

#include <filesystem>

#include "platform/forms/application.h"
#include "platform/forms/edit.h"
#include "platform/forms/memo.h"
#include "platform/forms/page_control.h"
#include "platform/forms/progress_bar.h"

namespace forms {
namespace {

using What = RecordEntry::What;

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

RecordEntry Entry(What what, const std::string& control, const std::wstring& text = L"", int value = 0,
                  const std::wstring& caption = L"") {
  return RecordEntry{what, control, text, value, caption};
}

const wchar_t* NameOf(What what) {
  switch (what) {
    case What::Caption: return L"Caption";
    case What::Text: return L"Text";
    case What::Visible: return L"Visible";
    case What::Enabled: return L"Enabled";
    case What::Checked: return L"Checked";
    // Named after the value Changed stores for it, which is the height alone.
    case What::Bounds: return L"Height";
    case What::Font: return L"Font";
    case What::Lines: return L"Lines";
    case What::Position: return L"Position";
    case What::ActivePage: return L"ActivePage";
    case What::Alpha: return L"Alpha";
    case What::MemoLine: return L"MemoLine";
    case What::Repaint: return L"Repaint";
    case What::Activated: return L"Activated";
    case What::MessageBox: return L"MessageBox";
    case What::ErrorBox: return L"ErrorBox";
    case What::OpenDialog: return L"OpenDialog";
    case What::AppTitle: return L"AppTitle";
    case What::AppExStyle: return L"AppExStyle";
    case What::AppHidden: return L"AppHidden";
  }
  return L"?";
}

}  // namespace

// A warning box with caption Info and text Done reads MessageBox [Info] "Done" 1; disabling a
// control named Start reads Start Enabled 0.
std::wstring Describe(const RecordEntry& entry) {
  std::wstring line = Widen(entry.control);
  if (!line.empty()) line += L" ";
  line += NameOf(entry.what);
  if (!entry.caption.empty()) line += L" [" + entry.caption + L"]";
  if (!entry.text.empty()) line += L" \"" + entry.text + L"\"";
  // A flag is printed even when it is 0, since switching off is a change worth seeing. Elsewhere 0
  // is left out, so a progress bar set back to 0 shows just its name and Position.
  const bool isFlag = entry.what == What::Visible || entry.what == What::Enabled || entry.what == What::Checked;
  if (entry.value != 0 || isFlag) line += L" " + std::to_wstring(entry.value);
  return line;
}

std::vector<std::wstring> HeadlessBackend::DescribedRecord() const {
  std::vector<std::wstring> lines;
  for (const auto& entry : record_) lines.push_back(Describe(entry));
  return lines;
}

std::vector<RecordEntry> HeadlessBackend::Entries(RecordEntry::What what) const {
  std::vector<RecordEntry> found;
  for (const auto& entry : record_) {
    if (entry.what == what) found.push_back(entry);
  }
  return found;
}

void HeadlessBackend::Add(RecordEntry entry) { record_.push_back(std::move(entry)); }

bool HeadlessBackend::Click(Control& control) { return control.UserClick(); }

bool HeadlessBackend::DoubleClick(Control& control) { return control.UserDoubleClick(); }

void HeadlessBackend::Type(Edit& edit, const std::wstring& text) {
  edit.TextTypedByUser(text);
  // Added by hand, because Edit stores typed text without notifying the backend and the typing
  // would otherwise leave no entry.
  Add(Entry(What::Text, edit.Name(), text));
}

void HeadlessBackend::SelectPage(PageControl& pages, int index) { pages.SetActivePage(pages.Page(index)); }

bool HeadlessBackend::Close() { return App().CloseMainForm(); }

void HeadlessBackend::AnswerSentMessages() {
  // Application::AnswerWhileWaiting has its flag set during this hook, so a Click or Close made
  // from it is refused and returns false.
  if (onAnswerWhileWaiting) onAnswerWhileWaiting();
}

// Nothing is made but the frame size, whose fixed values keep Width() and Height() the same on
// every machine.
void HeadlessBackend::MakeWindows(Form& form) { form.SetFrameSize(kFrameWidth, kFrameHeight); }

void HeadlessBackend::ReleaseWindows(Form&) {}

void HeadlessBackend::Changed(Control& control, Change what) {
  // The kind given here is only a start; each case sets its own. The casts below hold only while a
  // change is raised by the class it belongs to, as Checked is by CheckableControl::MarkChecked
  // and Alpha by Form.
  RecordEntry entry = Entry(What::Caption, control.Name());
  switch (what) {
    case Change::Caption:
    case Change::Text:
      entry.what = what == Change::Caption ? What::Caption : What::Text;
      entry.text = control.DisplayText();
      break;
    case Change::Lines:
      entry.what = What::Lines;
      entry.text = control.DisplayText();
      break;
    case Change::Visible:
      entry.what = What::Visible;
      entry.value = control.Visible();
      break;
    case Change::Enabled:
      entry.what = What::Enabled;
      entry.value = control.Enabled();
      break;
    case Change::Checked:
      entry.what = What::Checked;
      entry.value = static_cast<CheckableControl&>(control).Checked();
      break;
    case Change::Bounds:
      entry.what = What::Bounds;
      // A form reports its outer height, frame included, and other controls the height of their
      // bounds.
      entry.value = control.Kind() == ControlKind::Form ? static_cast<Form&>(control).Height()
                                                        : control.GetBounds().height;
      break;
    case Change::Font:
      entry.what = What::Font;
      break;
    case Change::Position:
      entry.what = What::Position;
      entry.value = static_cast<ProgressBar&>(control).Position();
      break;
    case Change::ActivePage: {
      entry.what = What::ActivePage;
      TabSheet* page = static_cast<PageControl&>(control).ActivePage();
      entry.text = page ? Widen(page->Name()) : L"";
      break;
    }
    case Change::Alpha:
      entry.what = What::Alpha;
      entry.value = static_cast<Form&>(control).AlphaBlendValue();
      break;
  }
  Add(entry);
  // Showing a form activates it.
  if (what == Change::Visible && control.Kind() == ControlKind::Form && control.Visible()) {
    // Recorded before the handler runs, so whatever OnActivate changes comes after this entry.
    Add(Entry(What::Activated, control.Name()));
    static_cast<Form&>(control).Activated();
  }
}

void HeadlessBackend::MemoLineAdded(Memo& memo, const std::wstring& line) {
  Add(Entry(What::MemoLine, memo.Name(), line));
}

void HeadlessBackend::Repaint(Control& control) { Add(Entry(What::Repaint, control.Name())); }

std::wstring HeadlessBackend::ProgramName() {
  std::error_code error;
  // With the error_code overload a failed read gives an empty path, and so an empty name, instead
  // of an exception. A program at /opt/tool.bin is named tool.
  return std::filesystem::read_symlink("/proc/self/exe", error).stem().wstring();
}

void HeadlessBackend::ApplicationTitleChanged(const std::wstring& title) { Add(Entry(What::AppTitle, "", title)); }

void HeadlessBackend::ApplicationExStyleChanged(uint32_t exStyle) {
  // The style is kept as a number: kExStyleToolWindow, 0x80, is described as AppExStyle 128.
  Add(Entry(What::AppExStyle, "", L"", static_cast<int>(exStyle)));
}

void HeadlessBackend::ApplicationWindowHidden() { Add(Entry(What::AppHidden, "")); }

void HeadlessBackend::RunMessageLoop(Application& application) {
  // What was queued before the loop began runs ahead of the first scripted action.
  application.RunQueuedEvents();
  while (!application.QuitRequested() && !userActions_.empty()) {
    // Removed from the script before it runs, so an action may add further ones.
    auto action = std::move(userActions_.front());
    userActions_.pop_front();
    application.DispatchEvent(action);
  }
  // An exhausted script counts as closing the main form. If a quit was already requested, PostQuit
  // ignores this one and the earlier code stays.
  application.Terminate();
}

void HeadlessBackend::Modal(RecordEntry entry) {
  Add(entry);
  // The hook runs while the box counts as open: its entry is already recorded, and the activation
  // has yet to come.
  if (onModal) onModal(entry);
  // Closing a box gives the focus back to the main form, which counts as its activation.
  Form* main = App().MainForm();
  // Looked at after the hook, which may have hidden or destroyed the form. A box shown before
  // there is a visible main form brings no activation.
  if (main && main->HasWindows() && !main->Destroyed() && main->Visible()) {
    Add(Entry(What::Activated, main->Name()));
    // An OnActivate handler that shows a box itself ends up here again, so it must keep its own
    // note of having run.
    main->Activated();
  }
}

void HeadlessBackend::ShowMessageBox(const std::wstring& text, const std::wstring& caption, MessageIcon icon) {
  Modal(Entry(What::MessageBox, "", text, icon == MessageIcon::Warning ? 1 : 0, caption));
}

void HeadlessBackend::ShowErrorBox(const std::wstring& text, const std::wstring& caption) {
  Modal(Entry(What::ErrorBox, "", text, 0, caption));
}

bool HeadlessBackend::RunOpenDialog(const std::wstring& filter, std::wstring* fileName) {
  // Stays unset when no scripted answer is left, which counts as the user cancelling.
  std::optional<std::wstring> answer;
  if (!openAnswers_.empty()) {
    answer = openAnswers_.front();
    openAnswers_.pop_front();
  }
  // The filter takes the caption's place, so Describe puts it in brackets. A cancelled dialog is
  // recorded with no text.
  Modal(Entry(What::OpenDialog, "", answer.value_or(L""), 0, filter));
  // On cancel the caller's *fileName keeps its old value.
  if (!answer) return false;
  *fileName = *answer;
  return true;
}

}  // namespace forms
