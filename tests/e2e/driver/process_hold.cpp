/*
 * Stops another process at a call of a chosen function by acting as its debugger. HoldAtCall finds
 * the function's offset in this process, attaches, plants a one-byte breakpoint at that offset in
 * the target and handles debug events until a thread meets it; that event stays unanswered, which
 * keeps the target's threads stopped. Release restores the byte, rewinds the held thread, answers
 * the event and lets Detach finish. Windows delivers debug events only to the thread that
 * attached, so HoldAtCall, Release and the destructor must run on the same thread.
 */
#include "tests/e2e/driver/process_hold.h"

#include <psapi.h>

#include <cwctype>

namespace driver {
namespace {

// The x86 INT3 instruction is a single byte, so saving and restoring one byte of the function is
// enough.
constexpr BYTE kBreakpointInstruction = 0xCC;

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

std::wstring ModuleName(HANDLE process, HMODULE module) {
  // Names are compared in lower case because Windows ignores case in them; a failed call leaves
  // the buffer empty.
  wchar_t name[MAX_PATH] = {};
  GetModuleBaseNameW(process, module, name, MAX_PATH);
  return Lower(name);
}

// Where the function's code is: the module that holds it (a system DLL may forward the
// export to another) and its offset there.
bool LocateFunction(const std::wstring& module, const std::string& function, std::wstring* holder,
                    ULONG_PTR* offset) {
  // An offset is worked out because the module may lie at another address in the target; it fits
  // there only if both processes load the same file.
  HMODULE exporter = LoadLibraryW(module.c_str());
  const auto code = exporter ? reinterpret_cast<ULONG_PTR>(GetProcAddress(exporter, function.c_str())) : 0;
  HMODULE owner = nullptr;
  if (code == 0 || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                       reinterpret_cast<LPCWSTR>(code), &owner)) {
    return false;
  }
  *holder = ModuleName(GetCurrentProcess(), owner);
  *offset = code - reinterpret_cast<ULONG_PTR>(owner);
  return true;
}

// The base address of the module of that name in another process; 0 when it has none.
ULONG_PTR ModuleBase(HANDLE process, const std::wstring& name) {
  HMODULE modules[1024];
  DWORD needed = 0;
  if (!EnumProcessModules(process, modules, sizeof modules, &needed)) return 0;
  const DWORD count = needed / sizeof(HMODULE);
  // needed can report more modules than the array holds, hence the second bound.
  for (DWORD i = 0; i < count && i < 1024; ++i) {
    if (ModuleName(process, modules[i]) == name) return reinterpret_cast<ULONG_PTR>(modules[i]);
  }
  return 0;
}

// Puts the thread back on the instruction the breakpoint stood on.
void RewindThread(DWORD threadId, ULONG_PTR address) {
  // After the INT3 the instruction pointer stands one byte further on; resuming there could run
  // into the middle of the restored instruction. The thread must be stopped by a debug event.
  HANDLE thread = OpenThread(THREAD_GET_CONTEXT | THREAD_SET_CONTEXT, FALSE, threadId);
  if (thread == nullptr) return;
  CONTEXT context{};
  context.ContextFlags = CONTEXT_CONTROL;
  if (GetThreadContext(thread, &context)) {
#ifdef _WIN64
    context.Rip = address;
#else
    context.Eip = static_cast<DWORD>(address);
#endif
    SetThreadContext(thread, &context);
  }
  CloseHandle(thread);
}

bool WriteCodeByte(HANDLE process, ULONG_PTR address, BYTE value) {
  void* at = reinterpret_cast<void*>(address);
  DWORD protection = 0;
  if (!VirtualProtectEx(process, at, 1, PAGE_EXECUTE_READWRITE, &protection)) return false;
  SIZE_T written = 0;
  const bool ok = WriteProcessMemory(process, at, &value, 1, &written) && written == 1;
  VirtualProtectEx(process, at, 1, protection, &protection);
  // Makes sure the processor does not go on with the old byte.
  FlushInstructionCache(process, at, 1);
  return ok;
}

}  // namespace

ProcessHold::~ProcessHold() { Release(); }

bool ProcessHold::HoldAtCall(DWORD processId, const std::wstring& module, const std::string& function, DWORD limitMs,
                             std::wstring* error) {
  Release();
  const std::wstring wideFunction(function.begin(), function.end());
  ULONG_PTR offset = 0;
  // Looked up before attaching, so a wrong name leaves the target untouched.
  if (!LocateFunction(module, function, &module_, &offset)) {
    *error = L"no function " + wideFunction + L" in " + module;
    return false;
  }
  if (!DebugActiveProcess(processId)) {
    *error = L"cannot attach to process " + std::to_wstring(processId) + L" (error " + std::to_wstring(GetLastError()) + L")";
    return false;
  }
  // The driver may end without a word: the program must outlive it.
  DebugSetProcessKillOnExit(FALSE);
  processId_ = processId;
  attached_ = true;

  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD spent = GetTickCount() - start;
    DEBUG_EVENT event{};
    // The limit covers all events together: after 12 s of 30, the next wait gets 18 s. Testing
    // spent first keeps the unsigned subtraction from wrapping.
    if (spent > limitMs || !WaitForDebugEvent(&event, limitMs - spent)) {
      *error = L"it did not call " + wideFunction + L" within " + std::to_wstring(limitMs / 1000) + L" s";
      Release();
      return false;
    }
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT:
        if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
        process_ = event.u.CreateProcessInfo.hProcess;
        // The module must be loaded by now, as later load events do not try again.
        if (const ULONG_PTR base = ModuleBase(process_, module_)) breakpoint_ = base + offset;
        if (breakpoint_ == 0 || !PlantBreakpoint(error)) {
          if (error->empty()) *error = L"the program has no " + module_;
          // Keeps Release from writing a byte that was never replaced.
          breakpoint_ = 0;
          Continue(event, DBG_CONTINUE);
          Release();
          return false;
        }
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
        break;
      case EXIT_PROCESS_DEBUG_EVENT:
        *error = L"it ended before it called " + wideFunction;
        Continue(event, DBG_CONTINUE);
        // The process is gone, so a later Release must find nothing to do.
        attached_ = false;
        breakpoint_ = 0;
        return false;
      case EXCEPTION_DEBUG_EVENT: {
        const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
        if (record.ExceptionCode == EXCEPTION_BREAKPOINT && breakpoint_ != 0 &&
            reinterpret_cast<ULONG_PTR>(record.ExceptionAddress) == breakpoint_) {
          heldThread_ = event.dwThreadId;
          return true;  // not continued: the whole program stands still
        }
        // The break-in of the attach is ours; every other exception is the program's own.
        if (record.ExceptionCode != EXCEPTION_BREAKPOINT) {
          // Passes the exception to the program's own handlers; DBG_CONTINUE below would swallow
          // it.
          Continue(event, DBG_EXCEPTION_NOT_HANDLED);
          continue;
        }
        break;
      }
      default:
        break;
    }
    Continue(event, DBG_CONTINUE);
  }
}

bool ProcessHold::PlantBreakpoint(std::wstring* error) {
  SIZE_T read = 0;
  // The original byte is read first, since Release writes it back.
  if (!ReadProcessMemory(process_, reinterpret_cast<void*>(breakpoint_), &replaced_, 1, &read) || read != 1 ||
      !WriteCodeByte(process_, breakpoint_, kBreakpointInstruction)) {
    *error = L"cannot plant a breakpoint in " + module_;
    return false;
  }
  return true;
}

void ProcessHold::Continue(const DEBUG_EVENT& event, DWORD status) {
  ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
}

void ProcessHold::Release() {
  if (!attached_) return;
  // The byte goes back before the thread runs, or it would meet the breakpoint again at once.
  if (breakpoint_ != 0) WriteCodeByte(process_, breakpoint_, replaced_);
  if (heldThread_ != 0) {
    RewindThread(heldThread_, breakpoint_);
    ContinueDebugEvent(processId_, heldThread_, DBG_CONTINUE);
    heldThread_ = 0;
  }
  Detach();
}

void ProcessHold::Detach() {
  // Events already raised are answered first; another thread that met the breakpoint
  // before it was taken out goes back to the instruction it stood on.
  DEBUG_EVENT event{};
  while (WaitForDebugEvent(&event, 0)) {
    DWORD status = DBG_CONTINUE;
    if (event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT) {
      const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
      if (record.ExceptionCode == EXCEPTION_BREAKPOINT && breakpoint_ != 0 &&
          reinterpret_cast<ULONG_PTR>(record.ExceptionAddress) == breakpoint_) {
        RewindThread(event.dwThreadId, breakpoint_);
      } else if (record.ExceptionCode != EXCEPTION_BREAKPOINT) {
        status = DBG_EXCEPTION_NOT_HANDLED;
      }
    }
    if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
    Continue(event, status);
  }
  DebugActiveProcessStop(processId_);
  attached_ = false;
  // Cleared only now, because the loop above compares addresses with it.
  breakpoint_ = 0;
  process_ = nullptr;
}

}  // namespace driver
