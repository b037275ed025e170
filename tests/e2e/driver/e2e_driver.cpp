// e2e_driver.exe: drives another Windows program's windows from a test, as a person
// would, and writes what it saw. Run it with wine in the program's prefix, beside the
// program (started in the background):
//
//   wine e2e_driver.exe STEP [ARGUMENT...] [STEP [ARGUMENT...]]...
//
// Steps run in order; every wait gives up after the time limit (30 s unless changed).
//   process NAME          look only at windows of processes with this executable name
//                         ("KorrinFlash.exe"; "*", the start, for any process)
//   timeout SECONDS       the limit of every later wait
//   window CLASS TITLE    wait for a top-level window that shows (visible and not fully
//                         transparent) and make it the current window; "*" in CLASS or
//                         TITLE matches any run of characters ("TForm1" "*")
//   click CONTROL         post a button click (BM_CLICK) to a control of the current window
//   box ANSWER            wait for a message box (also the error box), record it, and
//                         press the button with this id (1 OK, 2 Cancel, 6 Yes, 7 No);
//                         the step ends when the box has closed
//   open-file PATH        wait for the open-file dialog, type PATH into its file name
//                         field and press Open
//   tab INDEX             select the tab of this index (from 0) of the current window
//   text CONTROL          record the control's text
//   wait-text CONTROL T   wait until the control's text matches T ("*" as above)
//   wait-not CONTROL T    wait until it no longer matches T
//   wait-enabled CONTROL  wait until the control takes input (is enabled)
//   settle                wait until the current window's thread is back in its message
//                         loop, then have the window paint everything
//   shot FILE             save what the screen shows of the current window (24-bit BMP;
//                         FILE is a Windows path such as Z:\tmp\shot.bmp)
//   close                 post WM_CLOSE to the current window
//   wait-gone             wait until the process (see "process") shows no window
//   unseen CLASS          wait for a top-level window of this class, then until none is
//                         left; fails if one ever showed (visible with a layered alpha
//                         other than 0)
//   ended FILE            until FILE exists (a Windows path the scenario makes once the
//                         program has ended); every message box (also the error box)
//                         that shows meanwhile is recorded and answered with OK, so the
//                         program can go on to its end
//   exited                the same, until no process of the "process" name runs
//   end-session           send the current window the query a shutdown sends first
//                         (WM_QUERYENDSESSION) and record its answer
//   hold MODULE!FUNCTION  attach to the one process of the "process" name as a debugger
//                         and let it run until it calls the function (such as
//                         kernel32.dll!MoveFileExW); there the whole program stands still,
//                         its windows as they are, for the steps that follow
//   release               let the held program go on (also done when the driver ends)
//
// CONTROL, among the current window's descendants:
//   #ID  by control id;  right-of:T / left-of:T  the nearest control on the row of the
//   one whose text is T ("right-of:Status :" is the label beside "Status :");  T  the
//   first control whose text is T.
//
// Standard output, the transcript, one line per record in UTF-8 with fields separated by
// tabs (tabs and line ends inside a field written as \t, \r, \n):
//   box <caption> <text>
//   text <CONTROL as given> <text>
//   end-session refused|allowed|no answer
// Exit code 0 when every step succeeded; 1 at the first step that failed (its reason on
// standard error); 2 for a command line it does not understand.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/driver/steps.h"
#include "tests/e2e/driver/target_windows.h"

namespace {

void PrintError(const std::wstring& text) { std::fwprintf(stderr, L"e2e_driver: %ls\n", text.c_str()); }

const driver::Step* StepNamed(const std::wstring& name) {
  for (const driver::Step& step : driver::Steps()) {
    if (name == step.name) return &step;
  }
  return nullptr;
}

}  // namespace

int main() {
  _setmode(_fileno(stdout), _O_BINARY);  // the transcript's lines end in a line feed alone
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> words(argv + 1, argv + count);
  LocalFree(argv);

  struct Planned {
    const driver::Step* step;
    std::vector<std::wstring> arguments;
  };
  std::vector<Planned> plan;
  for (size_t i = 0; i < words.size();) {
    const driver::Step* step = StepNamed(words[i]);
    if (!step) {
      PrintError(L"unknown step \"" + words[i] + L"\" (see the top of e2e_driver.cpp)");
      return 2;
    }
    if (i + 1 + step->argumentCount > words.size()) {
      PrintError(L"step \"" + words[i] + L"\" needs " + std::to_wstring(step->argumentCount) + L" argument(s)");
      return 2;
    }
    plan.push_back({step, std::vector<std::wstring>(words.begin() + static_cast<long>(i) + 1,
                                                    words.begin() + static_cast<long>(i) + 1 + step->argumentCount)});
    i += 1 + step->argumentCount;
  }

  driver::Session session;
  for (size_t n = 0; n < plan.size(); ++n) {
    std::wstring error;
    if (plan[n].step->run(session, plan[n].arguments, &error)) continue;
    std::wstring what = plan[n].step->name;
    for (const std::wstring& argument : plan[n].arguments) what += L" " + argument;
    // A box nobody answered is the usual reason a program stands still: name it.
    if (HWND box = driver::FindMessageBox(session.process)) {
      error += L"; a message box is open: \"" + driver::CaptionOf(GetDlgItem(box, 0xFFFF)) + L"\"";
    }
    PrintError(L"step " + std::to_wstring(n + 1) + L" (" + what + L"): " + error);
    return 1;
  }
  return 0;
}
