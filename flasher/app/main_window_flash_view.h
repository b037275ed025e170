#pragma once
// A flash run on the main window: the run reports through the window's status label,
// memo, progress bar and labels.
#include <cstdint>

class TForm1;

uint8_t FlashOnMainWindow(TForm1& window);
