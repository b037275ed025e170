#pragma once
// The launcher's two steps, the same with its dialog and with /silent: identify the update
// before anything is shown, and record the chosen image for the flasher. Each either does
// its work or names the refusal the launcher ends with.
#include <optional>
#include <string>

#include "deployment/kit_check.h"
#include "launcher/held_kit_file.h"

struct Refusal {
  std::string text;
  std::string caption;  // of the message box the dialog shows it in
  int exitCode;
  std::optional<KitFileMismatch> kitMismatch = std::nullopt;  // set when a file of the kit was refused
};

// Clears ImageName, makes the launcher's own directory KitDirectory and the current
// directory, loads flash.dll from there once the kit vouches for it, identifies the
// machine and picks the image.
std::optional<Refusal> IdentifyUpdate();

// The refusal of the kit's flasher, held in `flasher`, when the kit does not vouch for it.
std::optional<Refusal> CheckFlasher(const HeldKitFile& flasher);

// Writes ImageName as BinName into the kit's uiset.ini, and reads it back as the flasher
// reads it: refused when the flasher would read another name.
std::optional<Refusal> RecordImageName();
