#pragma once
// One flasher at a time on a machine: a second one, started by a second click, a second
// deployment job or another user's session, would drive the same EC channel in the middle
// of the first one's flash. The flasher holds this machine-wide guard (os::SingleInstance)
// for its whole life, taken before it touches a file or a port; Quillon /silent holds it
// while it writes uiset.ini and gives up before starting its flasher. The name is the same
// in every session: the guard lives where only administrators and the system reach it.
#include <optional>

#include "platform/os/single_instance.h"

constexpr wchar_t FlasherGuardName[] = L"KorrinFlash.Flasher";

// What the one that finds the guard taken says (a message box, or standard output alone),
// ending with ExitCodeAnotherFlasherRunning.
constexpr char AnotherFlasherRunningText[] = "Another firmware update is running. Wait until it has ended.";

// What the one that cannot make the guard at all says, ending with ExitCodeGuardCannotBeMade:
// whether another flasher runs cannot be told then, and it must not say one does.
constexpr char GuardCannotBeMadeText[] = "The firmware update guard cannot be made, nothing was touched.";

// The text and exit code of a guard that was not taken.
struct FlasherGuardRefusal {
  const char* text;
  int exitCode;
};
FlasherGuardRefusal RefusalOf(const os::SingleInstance& guard);

// The refusal a flasher started now would meet; nullopt when the guard is free. The guard
// is taken for the look alone and given up.
std::optional<FlasherGuardRefusal> FlasherGuardRefusalNow();
