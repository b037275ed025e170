// answer_probe.exe: checks from another program that a window keeps answering. Run it with
// wine beside the program under test:
//
//   wine answer_probe.exe PROCESS CLASS SECONDS MINIMUM
//
// It waits (up to SECONDS) for a visible top-level window of class CLASS of the process
// PROCESS ("KorrinFlash.exe"), then, until the window is gone, sends it WM_NULL every
// 200 ms and waits at most 1 s for each answer. Standard output: one line,
//   answered N of M
// Exit code 0 when every message was answered in time, at least MINIMUM of them; 1
// otherwise; 2 for a command line it does not understand.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/driver/target_windows.h"

namespace {

constexpr DWORD kProbeIntervalMs = 200;
constexpr UINT kAnswerLimitMs = 1000;

HWND WaitForWindow(const std::wstring& process, const std::wstring& className, DWORD limitMs) {
  const DWORD start = GetTickCount();
  driver::TopLevelQuery query;
  query.process = process;
  query.className = className;
  while (GetTickCount() - start < limitMs) {
    const std::vector<HWND> found = driver::FindTopLevel(query);
    if (!found.empty()) return found.front();
    Sleep(50);
  }
  return nullptr;
}

}  // namespace

int main() {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (count != 5) {
    std::fprintf(stderr, "usage: answer_probe.exe PROCESS CLASS SECONDS MINIMUM\n");
    return 2;
  }
  const std::wstring process = argv[1];
  const std::wstring className = argv[2];
  const DWORD limitMs = static_cast<DWORD>(_wtoi(argv[3])) * 1000;
  const int minimum = _wtoi(argv[4]);
  LocalFree(argv);

  HWND window = WaitForWindow(process, className, limitMs);
  if (!window) {
    std::printf("no window showed\n");
    return 1;
  }
  int sent = 0;
  int answered = 0;
  while (IsWindow(window)) {
    DWORD_PTR result = 0;
    const bool inTime = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, kAnswerLimitMs, &result) != 0;
    // A window destroyed while the message waited has ended, not stopped answering.
    if (!IsWindow(window)) break;
    ++sent;
    if (inTime) {
      ++answered;
    } else {
      std::fprintf(stderr, "answer_probe: no answer within %u ms to message %d\n", kAnswerLimitMs, sent);
    }
    Sleep(kProbeIntervalMs);
  }
  std::printf("answered %d of %d\n", answered, sent);
  return answered == sent && answered >= minimum ? 0 : 1;
}
