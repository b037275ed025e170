#pragma once
// A flash run on the main window: the run reports through the window's status label,
// memo, progress bar and labels, and writes the log entry's block ahead as it goes.
#include <cstdint>

class TForm1;
struct RunLogEntry;

uint8_t FlashOnMainWindow(TForm1& window, RunLogEntry& log);
