#include "deployment/modes/one_flasher.h"

#include <cstdio>

#include "deployment/flasher_modes.h"
#include "deployment/modes/switches.h"
#include "platform/os/startup_box.h"

namespace deployment {
namespace {

const os::SingleInstance& FlasherGuard() {
  // Static, so that it is held until the process ends and released last.
  static os::SingleInstance guard(FlasherGuardName);
  return guard;
}

}  // namespace

bool TakeFlasherGuard() { return FlasherGuard().Taken(); }

int RefuseSecondFlasher() {
  const FlasherGuardRefusal refusal = RefusalOf(FlasherGuard());
  std::printf("%s\n", refusal.text);
  std::fflush(stdout);
  // A flasher started with a deployment switch has nobody at the screen to close a box.
  const DeploymentSwitches switches = RequestedSwitches();
  if (!switches.unattended && !switches.version) os::ShowStartupBox(refusal.text, "Korrin");
  return refusal.exitCode;
}

}  // namespace deployment
