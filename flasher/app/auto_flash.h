#pragma once
// The automatic flash of the image the settings name, at the window's first activation.
class TForm1;
struct RunLogEntry;

enum class AutoFlashOutcome { ImageUnreadable, Failed, PassedWithoutFlashLog, Passed };

// Flashes BinName + ".Bin" on the main window and writes Flash_log.txt, then finishes the
// run's block (while the image is still open) with its result and the exit code that
// exitCodeOf gives the outcome.
AutoFlashOutcome FlashNamedImage(TForm1& window, RunLogEntry& log, int (*exitCodeOf)(AutoFlashOutcome));

// True when the flash succeeded and Flash_log.txt holds "PASS".
bool AutoFlashRun(TForm1& window);
