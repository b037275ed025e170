#pragma once
// Holding another program at a call, so that what its windows show can be looked at while
// it cannot go on: the driver attaches to it as a debugger, plants a breakpoint at the
// entry of a system function and lets it run until it calls that function. The whole
// program then stands still, its windows as they were, until Release (or the destructor)
// takes the breakpoint out and lets it go on as if nothing had happened.
#include <windows.h>

#include <string>

namespace driver {

class ProcessHold {
 public:
  ProcessHold() = default;
  ProcessHold(const ProcessHold&) = delete;
  ProcessHold& operator=(const ProcessHold&) = delete;
  ~ProcessHold();

  // Attaches to the process and waits, up to the limit, until it calls the function
  // ("FlushFileBuffers" of "kernel32.dll"). False with the reason in *error; the process
  // then runs on untouched.
  bool HoldAtCall(DWORD processId, const std::wstring& module, const std::string& function, DWORD limitMs,
                  std::wstring* error);
  // Lets the held program go on and detaches from it.
  void Release();

 private:
  bool PlantBreakpoint(std::wstring* error);
  void Continue(const DEBUG_EVENT& event, DWORD status);
  void Detach();

  DWORD processId_ = 0;
  HANDLE process_ = nullptr;
  bool attached_ = false;
  std::wstring module_;
  ULONG_PTR breakpoint_ = 0;  // address in the held program, 0 while none is planted
  BYTE replaced_ = 0;         // the instruction byte the breakpoint stands on
  DWORD heldThread_ = 0;      // the thread that called, while held
};

}  // namespace driver
