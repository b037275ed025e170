/*
 * Records holds and releases without touching the system's power state.
 */
#include "platform/os/system_stays_up.h"

namespace os {
namespace {
struct StaysUpState {
  bool held = false;
  SystemStaysUpRecord record;
};
StaysUpState gStaysUp;
}  // namespace

void HoldSystemUp(const std::wstring& reason) {
  gStaysUp.held = true;
  ++gStaysUp.record.holds;
  gStaysUp.record.reason = reason;
}

void ReleaseSystemUp() {
  // held is a flag, not a depth: after two holds one release ends it, while the counters show 2
  // and 1.
  gStaysUp.held = false;
  ++gStaysUp.record.releases;
}

bool SystemHeldUp() { return gStaysUp.held; }

const SystemStaysUpRecord& SystemStaysUpCalls() { return gStaysUp.record; }

void ResetSystemStaysUpCalls() { gStaysUp = StaysUpState{}; }

}  // namespace os
