#pragma once
// Keeping the machine up while a run rewrites the EC's flash: a run cut off half-way can
// leave a notebook without keyboard or power button. While held, the system does not sleep
// on its own and a log-off or shutdown is refused, with the reason shown to the user.
#include <string>

namespace os {

void HoldSystemUp(const std::wstring& reason);
void ReleaseSystemUp();
// True between the two: the main window then answers the end-session query with "no".
bool SystemHeldUp();

#ifdef _WIN32
// The window that carries the shutdown block reason: the program's main window.
void SetShutdownBlockWindow(void* window);
#else
// The native build only records the calls, so tests can see that every hold is released.
struct SystemStaysUpRecord {
  int holds = 0;
  int releases = 0;
  std::wstring reason;
};
const SystemStaysUpRecord& SystemStaysUpCalls();
void ResetSystemStaysUpCalls();
#endif

}  // namespace os
