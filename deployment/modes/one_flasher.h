#pragma once
// One flasher at a time on a machine: a second one, started by a second click, a second
// deployment job or another user's session, would drive the same EC channel in the middle
// of the first one's flash. The flasher holds this machine-wide guard (os::SingleInstance)
// for its whole life, taken before it touches a file or a port; Quillon /silent holds it
// while it writes uiset.ini and gives up before starting its flasher.
constexpr wchar_t FlasherGuardName[] = L"Global\\KorrinFlash.Flasher";

// What the one that finds the guard taken says (a message box, or standard output alone),
// ending with ExitCodeAnotherFlasherRunning.
constexpr char AnotherFlasherRunningText[] = "Another firmware update is running. Wait until it has ended.";

// Whether a flasher holds the guard now; the guard is taken for the look alone and given up.
bool AnotherFlasherRuns();
