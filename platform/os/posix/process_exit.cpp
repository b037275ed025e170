/*
 * Runs the handlers, then exits or throws ExitRequested; either way OrderlyExit does not return to
 * its caller.
 */
#include "platform/os/process_exit.h"

#include <cstdlib>

#include "platform/os/process_exit_internal.h"

namespace os {
namespace {
bool gIntercept = false;
}

void InterceptOrderlyExit(bool enabled) { gIntercept = enabled; }

void OrderlyExit(int exitCode) {
  RunOrderlyExitHandlers();
  if (gIntercept) throw ExitRequested{exitCode};
  std::exit(exitCode);
}

}  // namespace os
