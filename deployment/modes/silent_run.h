#pragma once
// Quillon.exe /silent, for deployment tools: no dialog and no message box. The launcher
// identifies the machine and records the image as a person's Start would, runs the flasher
// unattended to its end and returns the flasher's exit code; the system's own error boxes are
// off for both. Every outcome goes to the run log and to standard output.
#include "deployment/launcher_modes.h"

// The process exit code.
int RunSilently(LauncherProgram& launcher);
