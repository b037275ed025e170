#pragma once
// A flash run on the main window: the run reports through the window's status label,
// memo, progress bar and labels, and writes the log entry's block ahead as it goes.
#include <cstdint>

class TForm1;
struct RunLogEntry;

// The images a run takes on a kit with SHA256SUMS: those the list vouches for, or also a
// backup this flasher wrote and recorded in the run log (the manual flash, a restore).
enum class KitImages { Listed, ListedOrRecordedBackup };

uint8_t FlashOnMainWindow(TForm1& window, RunLogEntry& log, KitImages taken = KitImages::Listed);
