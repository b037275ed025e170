#pragma once
// Quillon /silent counts an update done only when the notebook says so: the flasher's own
// record of the run (the machine's record holds no unfinished update) and, on a row that
// names a target, the version the notebook shows once the EC has restarted. A confirmed
// update is recorded for detection rules; a verified one the notebook does not confirm is
// recorded too, so that the same image is not flashed on that notebook again and again.
#include <optional>
#include <string>

#include "deployment/launcher_modes.h"
#include "deployment/modes/machine_record.h"

// How long the EC is given to come back with its new version, read in steps.
constexpr unsigned ConfirmationReadouts = 6;
constexpr unsigned ConfirmationStepMs = 2000;

// The SHA-256 of the chosen image's file in the kit; empty when it cannot be read.
std::string KitImageSha256(const std::string& image);

// Before a flash that was not forced: this very image verified here before and the notebook
// did not show the target then.
bool VerifiedButNotConfirmedBefore(const MachineRecord& record, const std::string& sha256);

// The notebook shows this version of the chosen row, with nothing unfinished: the record a
// detection rule reads.
void RecordShownVersion(const LauncherProgram& launcher, const std::string& version);

struct ConfirmedOutcome {
  std::string text;  // appended to the outcome's text; empty when nothing changed
  int exitCode;
  std::optional<std::string> versionShown;  // the last version read, for the run log
};

// After the flasher ended with `flasherExitCode`: that code when it is no success, or the
// success once confirmed, else ExitCodeFailedPartlyWritten (the flasher's record holds the
// update unfinished) or ExitCodeNotConfirmed; records what it found.
ConfirmedOutcome ConfirmUpdate(LauncherProgram& launcher, const std::optional<std::string>& target,
                               int flasherExitCode);
