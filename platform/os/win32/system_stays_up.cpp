/*
 * Keeps Windows from sleeping when idle and, if a window is set, gives it a reason to block
 * shutdown. The window must be set before the hold.
 */
#include "platform/os/system_stays_up.h"

#include <windows.h>

namespace os {
namespace {
struct StaysUpState {
  HWND window = nullptr;
  bool held = false;
};
StaysUpState gStaysUp;
}  // namespace

void SetShutdownBlockWindow(void* window) { gStaysUp.window = static_cast<HWND>(window); }

void HoldSystemUp(const std::wstring& reason) {
  SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
  if (gStaysUp.window) ShutdownBlockReasonCreate(gStaysUp.window, reason.c_str());
  gStaysUp.held = true;
}

void ReleaseSystemUp() {
  // ES_CONTINUOUS alone clears the request, which Windows keeps per thread.
  SetThreadExecutionState(ES_CONTINUOUS);
  if (gStaysUp.window) ShutdownBlockReasonDestroy(gStaysUp.window);
  gStaysUp.held = false;
}

bool SystemHeldUp() { return gStaysUp.held; }

}  // namespace os
