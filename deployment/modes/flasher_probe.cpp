#include "deployment/modes/one_flasher.h"
#include "platform/os/single_instance.h"

bool AnotherFlasherRuns() {
  const os::SingleInstance guard(FlasherGuardName);
  return !guard.Taken();
}
