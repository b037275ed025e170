/*
 * Holds the steps a scenario can name, the table that lists them and the writer of the transcript.
 * A step gets the shared Session and its text arguments, usually polls through WaitFor until what
 * it needs is there, then acts or records what it read. The "process" and "timeout" steps set what
 * later steps look at and how long they wait; "window" sets the current window, which the steps on
 * controls, tabs and shots depend on. Steps read their arguments unchecked, so a caller must pass
 * as many as the table says.
 */
#include "tests/e2e/driver/steps.h"

#include <commctrl.h>

#include <cstdio>
#include <functional>

#include "tests/e2e/driver/screen_capture.h"
#include "tests/e2e/driver/target_windows.h"

namespace driver {
namespace {

constexpr DWORD kPollMs = 10;

using Arguments = std::vector<std::wstring>;

// Whole seconds for error messages, 30000 giving "30 s"; SetLimit stores nothing finer.
std::wstring Seconds(DWORD ms) { return std::to_wstring(ms / 1000) + L" s"; }

// Polls until the condition holds; false when the session's limit passed first.
bool WaitFor(const Session& session, const std::function<bool()>& condition) {
  const DWORD start = GetTickCount();
  for (;;) {
    // Tested before the clock, so a condition that already holds succeeds without any sleep.
    if (condition()) return true;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    if (GetTickCount() - start > session.limitMs) return false;
    Sleep(kPollMs);
  }
}

bool NeedWindow(const Session& session, std::wstring* error) {
  // The program may have destroyed the window since the "window" step found it, so the handle is
  // tested again for each step.
  if (session.current && IsWindow(session.current)) return true;
  *error = L"no current window (a \"window\" step finds one)";
  return false;
}

// The control, once the current window has it.
HWND WaitForControl(const Session& session, const std::wstring& selector, std::wstring* error) {
  HWND control = nullptr;
  if (!NeedWindow(session, error)) return nullptr;
  // The condition stores its finding in control; after a timeout the last search has left it null,
  // which is what the caller then gets along with the error.
  if (!WaitFor(session, [&] { return (control = FindControl(session.current, selector)) != nullptr; })) {
    *error = L"no control " + selector + L" within " + Seconds(session.limitMs);
  }
  return control;
}

bool WaitUntilClosed(const Session& session, HWND window, const wchar_t* what, std::wstring* error) {
  // A window that is hidden but not yet destroyed counts as closed.
  if (WaitFor(session, [&] { return !IsWindow(window) || !IsWindowVisible(window); })) return true;
  *error = std::wstring(what) + L" still open after " + Seconds(session.limitMs);
  return false;
}

bool SetProcess(Session& session, const Arguments& a, std::wstring*) {
  // Later searches use the new name; the current window stays as it is until the next "window"
  // step.
  session.process = a[0];
  return true;
}

bool SetLimit(Session& session, const Arguments& a, std::wstring* error) {
  const int seconds = _wtoi(a[0].c_str());
  // _wtoi gives 0 for text that does not begin with a number, so "abc" is refused just as "0" is.
  if (seconds <= 0) {
    *error = L"not a number of seconds: " + a[0];
    return false;
  }
  session.limitMs = static_cast<DWORD>(seconds) * 1000;
  return true;
}

bool FindWindowStep(Session& session, const Arguments& a, std::wstring* error) {
  TopLevelQuery query;
  query.process = session.process;
  query.className = a[0];
  query.title = a[1];
  // Both arguments are patterns in which * stands for any text. IsSeen also passes over windows
  // that are visible by style but fully transparent. The current window changes only when one is
  // found.
  const bool found = WaitFor(session, [&] {
    for (HWND window : FindTopLevel(query)) {
      if (IsSeen(window)) {
        session.current = window;
        return true;
      }
    }
    return false;
  });
  if (!found) *error = L"no such window showed within " + Seconds(session.limitMs);
  return found;
}

bool Click(Session& session, const Arguments& a, std::wstring* error) {
  HWND control = WaitForControl(session, a[0], error);
  if (!control) return false;
  // Posted: the handler may open a modal box and not return until it is answered.
  PostMessageW(control, BM_CLICK, 0, 0);
  // The click is only queued at this point; a scenario has to wait for its effect with a later
  // step.
  return true;
}

// The id is the one FindMessageBox searches by, so the third field is the box's message text.
void RecordBox(HWND box) { Record({L"box", CaptionOf(box), CaptionOf(GetDlgItem(box, 0xFFFF))}); }

bool AnswerBox(Session& session, const Arguments& a, std::wstring* error) {
  HWND box = nullptr;
  if (!WaitFor(session, [&] { return (box = FindMessageBox(session.process)) != nullptr; })) {
    *error = L"no message box within " + Seconds(session.limitMs);
    return false;
  }
  // Recorded before the answer is posted, because the caption and text are gone once the box
  // closes.
  RecordBox(box);
  const int answer = _wtoi(a[0].c_str());
  // The argument is the number of the button's id, such as 1 for IDOK or 6 for IDYES. The dialog
  // gets the same message a click on that button would send it.
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
  // Without this wait a following "box" step could find the same box again.
  return WaitUntilClosed(session, box, L"the message box", error);
}

bool OpenFile(Session& session, const Arguments& a, std::wstring* error) {
  HWND dialog = nullptr;
  if (!WaitFor(session, [&] { return (dialog = FindOpenFileDialog(session.process)) != nullptr; })) {
    *error = L"no open-file dialog within " + Seconds(session.limitMs);
    return false;
  }
  // The file name field is a combo box, and the text has to go into the edit control inside it.
  HWND name = FindDescendant(FindControl(dialog, L"#1148"), L"Edit");
  DWORD_PTR result = 0;
  // Sent, not posted: the name has to be in the field before OK is handled. The time limit keeps a
  // busy dialog from blocking the driver for good.
  if (!name || !SendMessageTimeoutW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(a[0].c_str()), SMTO_NORMAL,
                                    session.limitMs, &result)) {
    *error = L"the dialog's file name field took no text";
    return false;
  }
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  return WaitUntilClosed(session, dialog, L"the open-file dialog", error);
}

bool SelectTab(Session& session, const Arguments& a, std::wstring* error) {
  if (!NeedWindow(session, error)) return false;
  HWND tabs = FindDescendant(session.current, WC_TABCONTROLW);
  if (!tabs) {
    *error = L"the window has no tab control";
    return false;
  }
  // Tabs count from zero, so "1" is the second one.
  const int index = _wtoi(a[0].c_str());
  // Focusing a tab selects it as a click does, with the notifications the program acts on.
  PostMessageW(tabs, TCM_SETCURFOCUS, static_cast<WPARAM>(index), 0);
  // The request above was only posted, so the selection is read back until it has taken effect. A
  // reply that does not come in time counts as not yet selected.
  const bool selected = WaitFor(session, [&] {
    DWORD_PTR selection = 0;
    return SendMessageTimeoutW(tabs, TCM_GETCURSEL, 0, 0, SMTO_NORMAL, session.limitMs, &selection) &&
           static_cast<int>(selection) == index;
  });
  if (!selected) *error = L"tab " + a[0] + L" not selected within " + Seconds(session.limitMs);
  return selected;
}

bool ReadText(Session& session, const Arguments& a, std::wstring* error) {
  HWND control = WaitForControl(session, a[0], error);
  if (!control) return false;
  // The text is read once, as it stands now; the selector goes along so that the transcript tells
  // which control it came from.
  Record({L"text", a[0], WindowText(control)});
  return true;
}

// Serves both text waits: with equal true it ends once the text matches the pattern, with false
// once it no longer does. Waiting for other than "Ready*" goes on at "Ready 5" and ends at "Busy".
bool WaitText(const Session& session, const Arguments& a, bool equal, std::wstring* error) {
  HWND control = WaitForControl(session, a[0], error);
  if (!control) return false;
  std::wstring last;
  // Each poll keeps the text it read, so that the error can quote the last one.
  if (WaitFor(session, [&] { return Matches(a[1], last = WindowText(control)) == equal; })) return true;
  *error = L"the text stayed \"" + last + L"\" for " + Seconds(session.limitMs);
  return false;
}

bool WaitTextEqual(Session& session, const Arguments& a, std::wstring* error) { return WaitText(session, a, true, error); }

bool WaitTextOther(Session& session, const Arguments& a, std::wstring* error) {
  return WaitText(session, a, false, error);
}

bool WaitEnabled(Session& session, const Arguments& a, std::wstring* error) {
  HWND control = WaitForControl(session, a[0], error);
  if (!control) return false;
  // This looks at the control's own state; a control inside a disabled window can still count as
  // enabled.
  if (WaitFor(session, [&] { return IsWindowEnabled(control) != FALSE; })) return true;
  *error = a[0] + L" stayed disabled for " + Seconds(session.limitMs);
  return false;
}

// The window's thread answers once it is back in its message loop; then it paints.
bool Settle(Session& session, const Arguments&, std::wstring* error) {
  if (!NeedWindow(session, error)) return false;
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(session.current, WM_NULL, 0, 0, SMTO_NORMAL, session.limitMs, &result)) {
    *error = L"the window's thread stayed busy for " + Seconds(session.limitMs);
    return false;
  }
  // Frame, background and all children are redrawn at once instead of when the program next gets
  // to it, so that a following "shot" has the current state.
  RedrawWindow(session.current, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return true;
}

bool Shot(Session& session, const Arguments& a, std::wstring* error) {
  if (!NeedWindow(session, error)) return false;
  // There is no wait for painting here; a scenario that wants a finished picture runs "settle"
  // first.
  if (SaveWindowShot(session.current, a[0])) return true;
  *error = L"cannot save " + a[0];
  return false;
}

bool Close(Session& session, const Arguments&, std::wstring* error) {
  if (!NeedWindow(session, error)) return false;
  // Posted, because the program may ask a question in a message box before it closes, and a later
  // "box" step has to be able to answer it.
  PostMessageW(session.current, WM_CLOSE, 0, 0);
  return true;
}

bool WaitGone(Session& session, const Arguments&, std::wstring* error) {
  TopLevelQuery query;
  query.process = session.process;
  // This looks at windows only; the process may run on without any, which is what "exited" waits
  // for.
  if (WaitFor(session, [&] { return FindTopLevel(query).empty(); })) return true;
  *error = L"windows still showing after " + Seconds(session.limitMs);
  return false;
}

bool Unseen(Session& session, const Arguments& a, std::wstring* error) {
  TopLevelQuery query;
  query.process = session.process;
  query.className = a[0];
  // Hidden windows have to be found as well, since the step is about a window that exists without
  // showing.
  query.visibleOnly = false;
  if (!WaitFor(session, [&] { return !FindTopLevel(query).empty(); })) {
    *error = L"no " + a[0] + L" window within " + Seconds(session.limitMs);
    return false;
  }
  // Once set, this stays set: a single sighting fails the step, even if the window is hidden or
  // destroyed later.
  bool seen = false;
  const bool gone = WaitFor(session, [&] {
    const std::vector<HWND> windows = FindTopLevel(query);
    for (HWND window : windows) seen = seen || IsSeen(window);
    // Ends at the first sighting, or when the last window of the class is gone; WaitFor returns
    // true for both, so seen has to be checked as well.
    return seen || windows.empty();
  });
  if (seen) {
    *error = L"a " + a[0] + L" window showed";
  } else if (!gone) {
    *error = L"the " + a[0] + L" window still exists after " + Seconds(session.limitMs);
  }
  return gone && !seen;
}

// Until the condition holds, every message box of the session's process that shows (also
// the error box) is recorded and answered with OK, so that the program can go on to its
// end; a scenario that expects none finds them in the transcript.
bool AnswerBoxesUntil(const Session& session, const std::function<bool()>& condition, const std::wstring& what,
                      std::wstring* error) {
  const DWORD start = GetTickCount();
  for (;;) {
    // Tested before looking for a box, so a box that is open when the condition already holds is
    // neither recorded nor answered.
    if (condition()) return true;
    if (HWND box = FindMessageBox(session.process)) {
      RecordBox(box);
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
      // The box has to be gone before the next round, or it would be recorded twice.
      if (!WaitUntilClosed(session, box, L"a message box", error)) return false;
    }
    // The limit covers the whole step, however many boxes are answered meanwhile.
    if (GetTickCount() - start > session.limitMs) {
      *error = what + L" after " + Seconds(session.limitMs);
      return false;
    }
    Sleep(kPollMs);
  }
}

// Until the file exists, which the scenario makes once the program has ended.
bool Ended(Session& session, const Arguments& a, std::wstring* error) {
  return AnswerBoxesUntil(
      session, [&] { return GetFileAttributesW(a[0].c_str()) != INVALID_FILE_ATTRIBUTES; }, L"the program still runs",
      error);
}

// Until no process of the session's executable name runs.
bool Exited(Session& session, const Arguments&, std::wstring* error) {
  // ProcessesNamed compares whole names and knows no pattern, so "*" would match no process and
  // the step would succeed at once.
  if (session.process == L"*") {
    *error = L"\"exited\" needs a \"process\" step first";
    return false;
  }
  return AnswerBoxesUntil(
      session, [&] { return ProcessesNamed(session.process).empty(); }, session.process + L" still runs", error);
}

// The answer of the current window to the end-of-session query a shutdown sends first.
bool EndSession(Session& session, const Arguments&, std::wstring* error) {
  if (!NeedWindow(session, error)) return false;
  DWORD_PTR result = TRUE;
  // Only the query is sent and no WM_ENDSESSION follows, so the session does not end for the
  // program.
  const bool answered = SendMessageTimeoutW(session.current, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG,
                                            session.limitMs, &result) != 0;
  // A refusal or a missing answer does not fail the step; the transcript tells the three cases
  // apart.
  Record({L"end-session", !answered ? L"no answer" : result == FALSE ? L"refused" : L"allowed"});
  return true;
}

// The one process of the session's executable name is stopped as it calls the function
// (MODULE!NAME, such as kernel32.dll!MoveFileExW) and stands still until "release".
bool Hold(Session& session, const Arguments& a, std::wstring* error) {
  // In kernel32.dll!MoveFileExW the mark is at 12: the first 12 characters are the module, those
  // from 13 on the function.
  const size_t bang = a[0].find(L'!');
  if (bang == std::wstring::npos) {
    *error = L"not MODULE!FUNCTION: " + a[0];
    return false;
  }
  const std::vector<DWORD> processes = ProcessesNamed(session.process);
  // With the process still "*" the count is 0, so a "process" step has to come first.
  if (processes.size() != 1) {
    *error = std::to_wstring(processes.size()) + L" processes " + session.process + L", not one";
    return false;
  }
  const std::wstring function = a[0].substr(bang + 1);
  // An earlier hold is destroyed here, and its program let go, before the new one begins.
  session.hold = std::make_unique<ProcessHold>();
  // Each wide character is cut to a char, which keeps plain ASCII names intact.
  return session.hold->HoldAtCall(processes.front(), a[0].substr(0, bang), std::string(function.begin(), function.end()),
                                  session.limitMs, error);
}

bool Release(Session& session, const Arguments&, std::wstring* error) {
  if (!session.hold) {
    *error = L"nothing is held";
    return false;
  }
  // The destructor lets the program go on; the pointer is then null, so a second "release" reports
  // that nothing is held.
  session.hold.reset();
  return true;
}

// Keeps a record on one line and its fields apart, even when a text has several lines or tabs of
// its own.
std::wstring Escaped(const std::wstring& field) {
  std::wstring out;
  for (wchar_t c : field) {
    if (c == L'\t') {
      out += L"\\t";
    } else if (c == L'\r') {
      out += L"\\r";
    } else if (c == L'\n') {
      out += L"\\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

const std::vector<Step>& Steps() {
  // Built on the first call and kept until the program ends, so the reference stays valid. The
  // number is the argument count and must cover the highest index the function reads: "window"
  // reads a[0] and a[1], hence 2.
  static const std::vector<Step> steps = {
      {L"process", 1, SetProcess},    {L"timeout", 1, SetLimit},        {L"window", 2, FindWindowStep},
      {L"click", 1, Click},            {L"box", 1, AnswerBox},           {L"open-file", 1, OpenFile},
      {L"tab", 1, SelectTab},          {L"text", 1, ReadText},           {L"wait-text", 2, WaitTextEqual},
      {L"wait-not", 2, WaitTextOther}, {L"wait-enabled", 1, WaitEnabled}, {L"settle", 0, Settle},
      {L"shot", 1, Shot},
      {L"close", 0, Close},            {L"wait-gone", 0, WaitGone},      {L"unseen", 1, Unseen},
      {L"ended", 1, Ended},            {L"exited", 0, Exited},           {L"end-session", 0, EndSession},
      {L"hold", 1, Hold},              {L"release", 0, Release},
  };
  return steps;
}

void Record(const std::vector<std::wstring>& fields) {
  std::wstring line;
  // An empty field keeps its place: box, an empty caption and "Saved" give two tabs in a row.
  for (const std::wstring& field : fields) line += (line.empty() ? L"" : L"\t") + Escaped(field);
  line += L"\n";
  // The first call only measures, the second converts. The length is passed explicitly, so no
  // terminating null is counted or written.
  const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr,
                                       nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), utf8.data(), size, nullptr, nullptr);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  // Flushed line by line, so that a reader of a pipe or file sees each record as soon as its step
  // has made it.
  std::fflush(stdout);
}

}  // namespace driver
