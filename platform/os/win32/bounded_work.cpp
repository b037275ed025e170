#include "platform/os/bounded_work.h"

#include <windows.h>

namespace os {
namespace {

DWORD WINAPI RunWork(void* parameter) {
  std::function<void()>* work = static_cast<std::function<void()>*>(parameter);
  (*work)();
  delete work;
  return 0;
}

}  // namespace

bool RunWithin(std::function<void()> work, uint32_t limitMs) {
  auto* owned = new std::function<void()>(std::move(work));
  HANDLE thread = CreateThread(nullptr, 0, RunWork, owned, 0, nullptr);
  if (thread == nullptr) {
    // Without a thread of its own the work could not be bounded: it is given up unrun.
    delete owned;
    return false;
  }
  const bool ended = WaitForSingleObject(thread, limitMs) == WAIT_OBJECT_0;
  CloseHandle(thread);
  return ended;
}

}  // namespace os
