#include "tests/support/bound_notebook.h"

#include "flasher/engine/port_access.h"
#include "platform/os/clock.h"
#include "protocol/acpi_ec.h"
#include "protocol/kbc8042.h"
#include "sim/port_bridge.h"

namespace testsupport {
namespace {

// A notebook whose port accesses take no time never moves the virtual clock by itself,
// so a status poll that is never satisfied would spin for ever. In such a notebook a
// status register changes only when the host reaches another port or time moves, so a run
// of reads of one status port that all show the same value, with no other access between, is a wait that
// nothing ends: past a few such reads each one moves the clock on, and every time limit
// of the engine is reached.
constexpr int kFreeRepeatedStatusReads = 16;
constexpr uint64_t kRepeatedReadUs = 1000;

struct StatusReads {
  uint16_t ecStatusPort = 0;
  uint16_t port = 0;
  uint16_t value = 0;
  int repeats = 0;
};
StatusReads gStatusReads;

bool IsStatusPort(uint16_t port) {
  return port == gStatusReads.ecStatusPort || port == KbcStatusPort || port == AcpiEcCommandPort;
}

uint16_t PORT_LIBRARY_CALL TimelessInp32(uint16_t port) {
  const uint16_t value = SimInp32(port);
  if (!IsStatusPort(port)) {
    gStatusReads.repeats = 0;
  } else if (gStatusReads.repeats > 0 && gStatusReads.port == port && gStatusReads.value == value) {
    if (++gStatusReads.repeats > kFreeRepeatedStatusReads) os::AdvanceVirtualClockUs(kRepeatedReadUs);
  } else {
    gStatusReads.port = port;
    gStatusReads.value = value;
    gStatusReads.repeats = 1;
  }
  return value;
}

void PORT_LIBRARY_CALL TimelessOut32(uint16_t port, uint16_t value) {
  gStatusReads.repeats = 0;
  SimOut32(port, value);
}

}  // namespace

BoundNotebook::BoundNotebook(const sim::NotebookConfig& config) : notebook_(config) {
  os::UseVirtualClock(true);
  sim::AttachNotebook(&notebook_);
  gStatusReads = StatusReads{config.ecCommandPort, 0, 0, 0};
  if (config.accessCostUs == 0) {
    AttachPortEntryPoints(&TimelessInp32, &TimelessOut32, &SimIsInpOutDriverOpen);
  } else {
    AttachPortEntryPoints(&SimInp32, &SimOut32, &SimIsInpOutDriverOpen);
  }
}

BoundNotebook::~BoundNotebook() {
  // A replacement may be built before the old object is destroyed, as Boot does, so the old
  // destructor must leave the newer binding alone.
  if (sim::AttachedNotebook() != &notebook_) return;
  sim::AttachNotebook(nullptr);
  gPortAccess = PortAccessState{};
}

}  // namespace testsupport
