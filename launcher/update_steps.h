#pragma once
// The launcher's two steps, the same with its dialog and with /silent: identify the update
// before anything is shown, and record the chosen image for the flasher. Each either does
// its work or names the refusal the launcher ends with.
#include <optional>

struct Refusal {
  const char* text;
  const char* caption;  // of the message box the dialog shows it in
  int exitCode;
};

// Clears ImageName, makes the launcher's own directory KitDirectory and the current
// directory, loads flash.dll from there, identifies the machine and picks the image.
std::optional<Refusal> IdentifyUpdate();

// Writes ImageName as BinName into the kit's uiset.ini.
std::optional<Refusal> RecordImageName();
