// What either program says when the one-flasher guard was not taken.
#include "deployment/exit_codes.h"
#include "deployment/modes/one_flasher.h"

FlasherGuardRefusal RefusalOf(const os::SingleInstance& guard) {
  if (guard.State() == os::GuardState::HeldElsewhere) return {AnotherFlasherRunningText, ExitCodeAnotherFlasherRunning};
  return {GuardCannotBeMadeText, ExitCodeGuardCannotBeMade};
}
