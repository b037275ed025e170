#pragma once
// "/unattended" (or "-unattended", in any case): the run a deployment tool starts with
// nobody at the screen. It is the automatic silent flash without the power warning,
// whatever uiset.ini says (the file keeps what it says). No box waits for a click: each
// text a box would show goes to standard output and to the run's block in KorrinFlash.log,
// and the exit code tells the outcomes apart (deployment/exit_codes.h).
//
// uiset.ini is unusable when a value on lines 2 to 13 is missing or not a valid integer, or
// when BinName (line 14) is missing or empty; a missing or unreadable file is unusable too.
// Such a run ends at window creation with ExitCodeSettingsUnusable, before the port
// library is installed.
#include "flasher/app/run_log.h"

class TForm1;

struct UnattendedRunState {
  bool active = false;
  bool logged = false;  // the run's block is in the log
  RunLogEntry log;
};
extern UnattendedRunState gUnattendedRun;

bool UnattendedRequested();

// At window creation, before anything else: boxes go to the sink, the system's own error
// boxes are off, Flash_log.txt of an earlier run is removed, the run's block is started.
// A Flash_log.txt that cannot be removed ends the process with ExitCodeFlashLogNotRemovable,
// its reason on standard output and in the run's block, before anything is installed or
// flashed.
void BeginUnattendedRun();

// Loads uiset.ini as without the switch (a conversion error reported as its error box
// would show it) and ends the process with ExitCodeSettingsUnusable when it is unusable.
void LoadSettingsOrEndUnattendedRun(TForm1& window);

// The flash of BinName + ".Bin" with its block; returns the exit code.
int RunUnattendedFlash(TForm1& window);

// At the window's destruction: the block of a run that ended another way (the port
// library failing at start-up).
void LogUnattendedRunEndedEarly();

// What the program returns once its message loop has ended: 0, and in an unattended run,
// which never flashed then, ExitCodeFlashFailed.
int ExitCodeAfterMessageLoop();
