#pragma once
// The orderly process exit: registered handlers run (the main window is destroyed),
// buffered output is flushed, then the process ends with the code.
#include <functional>

namespace os {

// Handlers run once, the last registered first.
void AtOrderlyExit(std::function<void()> handler);

[[noreturn]] void OrderlyExit(int exitCode);

#ifndef _WIN32
// Native tests observe an orderly exit without ending the test process: after the
// handlers have run, OrderlyExit throws this instead of exiting.
struct ExitRequested {
  int exitCode;
};
void InterceptOrderlyExit(bool enabled);
#endif

}  // namespace os
