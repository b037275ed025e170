#include "deployment/modes/one_flasher.h"

#include <cstdio>

#include "deployment/exit_codes.h"
#include "deployment/flasher_modes.h"
#include "deployment/modes/switches.h"
#include "platform/os/single_instance.h"
#include "platform/os/startup_box.h"

namespace deployment {

bool TakeFlasherGuard() {
  // Static, so that it is held until the process ends and released last.
  static os::SingleInstance guard(FlasherGuardName);
  return guard.Taken();
}

int RefuseSecondFlasher() {
  std::printf("%s\n", AnotherFlasherRunningText);
  std::fflush(stdout);
  // A flasher started with a deployment switch has nobody at the screen to close a box.
  const DeploymentSwitches switches = RequestedSwitches();
  if (!switches.unattended && !switches.version) os::ShowStartupBox(AnotherFlasherRunningText, "Korrin");
  return ExitCodeAnotherFlasherRunning;
}

}  // namespace deployment
