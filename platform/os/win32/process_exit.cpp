/*
 * Runs the orderly-exit handlers before std::exit starts destroying static objects.
 */
#include "platform/os/process_exit.h"

#include <cstdlib>

#include "platform/os/process_exit_internal.h"

namespace os {

void OrderlyExit(int exitCode) {
  RunOrderlyExitHandlers();
  std::exit(exitCode);
}

}  // namespace os
