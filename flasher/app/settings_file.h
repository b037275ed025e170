#pragma once
// uiset.ini in the current directory: fifteen lines read by position, one value per line
// after its "=", loaded into UiSettings and the window at creation and written back at
// destruction.
#include <string>

class TForm1;

struct SettingsFileState {
  // Set once the file was opened for reading; never cleared.
  bool SettingsLoaded = false;
  // Every value was read (and an unattended run found the file usable): only then is the
  // file written back, so a file whose load stopped at a bad value stays as the user wrote it.
  bool LoadCompleted = false;
  // BinName as the bytes read, so a name without an 8-bit form of its own goes back as it was.
  std::string BinNameBytes;
};
extern SettingsFileState gSettingsFile;

// Reads uiset.ini into window.UiSettings and the window's controls (through their click
// events). A missing or unreadable file shows "ini Load fail,pls check uiset.ini!!" and
// posts the quit request 18. A value that is not an integer raises forms::ConversionError
// and leaves the rest unread.
void LoadSettings(TForm1& window);

// Writes window.UiSettings to uiset.ini with CR LF line ends and "END" without one, through
// a temporary file renamed over the old one; does nothing unless every value was loaded.
// False when nothing was written (a write that fails leaves the old file as it was).
bool SaveSettings(const TForm1& window);
