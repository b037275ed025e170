/*
 * Keeps the exit handlers and runs them from the back of the list, then flushes stdout.
 */
#include "platform/os/process_exit.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "platform/os/process_exit_internal.h"

namespace os {
namespace {
std::vector<std::function<void()>>& Handlers() {
  static std::vector<std::function<void()>> handlers;
  return handlers;
}
}  // namespace

void AtOrderlyExit(std::function<void()> handler) { Handlers().push_back(std::move(handler)); }

void RunOrderlyExitHandlers() {
  auto& handlers = Handlers();
  while (!handlers.empty()) {
    // Moved out and removed before it runs: a handler may then register another, which runs next,
    // and one that throws is not run again.
    auto handler = std::move(handlers.back());
    handlers.pop_back();
    handler();
  }
  std::fflush(stdout);
}

}  // namespace os
