#pragma once
// Quillon.exe /silent, for deployment tools: no dialog and no message box. The launcher
// identifies the machine and records the image as a person's Start would, runs the flasher
// unattended to its end and returns the flasher's exit code; the system's own error boxes are
// off for both. Every outcome goes to the run log and to standard output.
//
// When the chosen row names its target version, the running version is read first
// (deployment/modes/running_version.h); a notebook that already runs it is left as it is:
// no settings written, nothing flashed, ExitCodeAlreadyCurrent; one that runs a newer
// version is left alone too, with ExitCodeNewerThanTarget. /force skips that readout and
// flashes in any case. A version that cannot be read counts as not current, and so does a
// notebook whose machine record holds an unfinished update (deployment/modes/machine_record.h).
// A success of the flasher's is confirmed before it is returned
// (deployment/modes/update_confirmation.h).
#include "deployment/launcher_modes.h"

// The process exit code.
int RunSilently(LauncherProgram& launcher);
