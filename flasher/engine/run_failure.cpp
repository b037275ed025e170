/*
 * Keeps the worst time-out of the current scope in one global record, which nested scopes save,
 * clear and restore like a stack.
 */
#include "flasher/engine/run_failure.h"

RunFailureRecord gRunFailure;

const wchar_t* TimeoutStatusText(RunTimeout timeout) {
  switch (timeout) {
    case RunTimeout::None:
      return nullptr;
    case RunTimeout::FlashStaysBusy:
      return FlashBusyTimeoutText;
    case RunTimeout::EcNotAnswering:
      return EcTimeoutText;
  }
  return nullptr;
}

void RecordTimeout(RunTimeout timeout) {
  // The enum's order ranks severity: FlashStaysBusy recorded after EcNotAnswering changes nothing.
  if (timeout > gRunFailure.Timeout) gRunFailure.Timeout = timeout;
}

bool RunTimedOut() { return gRunFailure.Timeout != RunTimeout::None; }

bool EcStoppedAnswering() { return gRunFailure.Timeout == RunTimeout::EcNotAnswering; }

RunFailureScope::RunFailureScope() : enclosing_(gRunFailure) { gRunFailure = RunFailureRecord{}; }

RunFailureScope::~RunFailureScope() { gRunFailure = enclosing_; }
