#include "deployment/modes/one_flasher.h"
#include "platform/os/single_instance.h"

std::optional<FlasherGuardRefusal> FlasherGuardRefusalNow() {
  const os::SingleInstance guard(FlasherGuardName);
  if (guard.Taken()) return std::nullopt;
  return RefusalOf(guard);
}
