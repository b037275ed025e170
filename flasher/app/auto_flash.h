#pragma once
// The automatic flash of the image the settings name, at the window's first activation.
#include "deployment/flasher_modes.h"

class TForm1;

// Flashes BinName + ".Bin" on the main window and writes Flash_log.txt, then finishes the
// run's block (while the image is still open) with its result and the exit code that
// exitCodeOf gives the outcome.
AutoFlashOutcome FlashNamedImage(TForm1& window, RunLogEntry& log, ExitCodeOfOutcome exitCodeOf);

// True when the flash succeeded and Flash_log.txt holds "PASS".
bool AutoFlashRun(TForm1& window);
