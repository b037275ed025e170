#pragma once
// "/unattended": the run a deployment tool starts with nobody at the screen. It is the
// automatic silent flash without the power warning, whatever uiset.ini says (the file
// keeps what it says). No box waits for a click: each text a box would show goes to
// standard output and to the run's block in KorrinFlash.log, and the exit code tells the
// outcomes apart (deployment/exit_codes.h).
//
// uiset.ini is unusable when a value on lines 2 to 13 is missing or not a valid integer, or
// when BinName (line 14) is missing or empty; a missing or unreadable file is unusable too.
// Such a run ends at window creation with ExitCodeSettingsUnusable, before the port
// library is installed. A Flash_log.txt of an earlier run that cannot be removed ends it
// there with ExitCodeFlashLogNotRemovable.
//
// A failed run ends with ExitCodeFailedPartlyWritten once it erased, and also before that
// while the machine's record holds an unfinished update of an earlier run; a verified run
// whose end command did not go out ends with it too.
#include "deployment/modes/unseen_run.h"

using UnattendedRunState = UnseenRun;
extern UnattendedRunState gUnattendedRun;
