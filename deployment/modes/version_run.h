#pragma once
// "/version": the version-only run whatever uiset.ini says about it, for a deployment tool
// and for Quillon, which reads the running version this way before it flashes (/silent) or
// in place of a flash (/check). The readout takes its place and form from uiset.ini
// (Read Method, Read BYTES, BRAM Start index, HEX DISPLAY); FW VERSION SHOW, AutoFlash and
// the power warning do not count. Nothing is flashed and uiset.ini is not written, so it
// stays byte for byte as it was read. No box waits for a click: each text goes to standard
// output and to the run's block in KorrinFlash.log.
//
// The label goes to EC_version.txt and, as "EC firmware version: LABEL", to standard output;
// the run then ends with ExitCodeDone. A version that could not be read (uiset.ini missing
// or unusable, the port library, no EC answering) or a file that could not be written ends
// it with ExitCodeFlashFailed and "EC firmware version not read: REASON".
#include <memory>

#include "deployment/flasher_modes.h"

// At window creation: false when this start is no /version run. Otherwise takes the
// program, loads its settings, may end the process, and queues the readout.
bool TakeOverVersionRun(std::unique_ptr<FlasherProgram>& program);

bool VersionRunActive();

// At the window's destruction: the block of a run that ended another way.
void VersionRunEnding();
