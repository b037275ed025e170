/*
 * Routes the engine's port access into a simulated notebook for as long as the object lives.
 */
#include "tests/support/bound_notebook.h"

#include "flasher/engine/port_access.h"
#include "platform/os/clock.h"
#include "sim/port_bridge.h"

namespace testsupport {

BoundNotebook::BoundNotebook(const sim::NotebookConfig& config) : notebook_(config) {
  os::UseVirtualClock(true);
  sim::AttachNotebook(&notebook_);
  AttachPortEntryPoints(&SimInp32, &SimOut32, &SimIsInpOutDriverOpen);
}

BoundNotebook::~BoundNotebook() {
  // A replacement may be built before the old object is destroyed, as Boot does, so the old
  // destructor must leave the newer binding alone.
  if (sim::AttachedNotebook() != &notebook_) return;
  sim::AttachNotebook(nullptr);
  gPortAccess = PortAccessState{};
}

}  // namespace testsupport
