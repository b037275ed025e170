#pragma once
// The process exit codes of both programs: what a deployment tool reads. The launcher's
// unattended mode passes the flasher's code through, so no code means two things.
//
// Success rule for a deployment tool: `Quillon.exe /silent` (or `KorrinFlash.exe /unattended`)
// succeeded when it ended with 0, or with 3010 when /rebootcode was given, and with nothing
// else.

// Both programs: done. The flasher's automatic flash verified the whole image (with
// /unattended also when Flash_log.txt could not be written then: the run log says so); the
// launcher without /silent wrote the settings and started the flasher, or the user chose Exit.
constexpr int ExitCodeDone = 0;

// The flasher without /unattended: the automatic flash failed (erase, program or verify, a
// time-out), an image that cannot be read, a verified flash whose Flash_log.txt could not be
// written, or the port I/O library is not usable. With /version: no version read.
constexpr int ExitCodeFlashFailed = 1;
// The flasher with /unattended: uiset.ini is missing, unreadable or unusable (a value on lines
// 2 to 13 missing or not an integer, BinName missing or empty); nothing was flashed or installed.
constexpr int ExitCodeSettingsUnusable = 20;
// The flasher with /unattended: the image uiset.ini names cannot be read; nothing was flashed.
constexpr int ExitCodeImageUnreadable = 21;

// The flasher: another flasher runs on this machine; this one read, wrote and loaded nothing.
// Quillon /silent gives it too, before it writes uiset.ini.
constexpr int ExitCodeAnotherFlasherRunning = 22;
// The flasher with /unattended: Flash_log.txt of an earlier run cannot be removed, so this
// run's result could not be told from it; nothing was flashed.
constexpr int ExitCodeFlashLogNotRemovable = 23;

// The flasher with /unattended: the run failed before its first erase (flash mode refused,
// the port I/O library not usable, the chip or the image refused, a time-out): the flash
// is as it was.
constexpr int ExitCodeFailedNothingChanged = 24;
// The flasher with /unattended: the run failed after its first erase: the flash is partly
// written and the notebook must stay on until a run verifies.
constexpr int ExitCodeFailedPartlyWritten = 25;
// The flasher with /unattended: on battery power, or a battery charged under
// MinimumChargePercent, and /ignorepower not given; nothing was touched.
constexpr int ExitCodeNotOnMains = 28;
// Either program: a file of the kit does not match its line in the kit's SHA256SUMS (or has
// none): Quillon loaded or started nothing, KorrinFlash with /unattended flashed nothing
// (without the switch its automatic flash ends with 1). The kit must be copied again.
constexpr int ExitCodeKitFileMismatch = 29;
// Either program, Quillon with /silent or /check: the one-flasher guard cannot be made at all
// (its name taken by an object of another kind, rights that deny this account, a standard
// user's account), so whether another flasher runs cannot be told; nothing was touched.
constexpr int ExitCodeGuardCannotBeMade = 30;
// Quillon /silent: the notebook runs a newer version than its row's target; nothing was
// written or flashed (/force flashes anyway).
constexpr int ExitCodeNewerThanTarget = 31;
// Either program: an argument that looks like a switch and is none of the program's; nothing
// was read, written or shown.
constexpr int ExitCodeUnknownSwitch = 33;
// Either program with /rebootcode: a verified update, in place of 0, which deployment tools
// read as "succeeded, restart required".
constexpr int ExitCodeDoneRestart = 3010;

// The launcher: flash.dll does not load from the kit directory, or lacks one of its two exports.
constexpr int ExitCodeFlashDllFailed = 11;
// The launcher: no image of the kit applies to this machine.
constexpr int ExitCodeNoUpdate = 12;
// The launcher: the kit directory is too long for the settings path or the flasher's command line.
constexpr int ExitCodeKitPathTooLong = 13;
// The launcher: the settings file could not be written; the flasher was not started.
constexpr int ExitCodeSettingsNotWritten = 15;
// The launcher with /silent: the flasher could not be started (or not waited for).
constexpr int ExitCodeFlasherNotStarted = 16;
// The launcher with /silent: the notebook already runs the target version its model row
// names; nothing was written or flashed (/force flashes anyway).
constexpr int ExitCodeAlreadyCurrent = 26;
// The launcher with /silent: the flasher verified the image, but the notebook did not show
// the row's target version within its restart time (or did so once before for this very
// image: then nothing was flashed; /force flashes anyway). The notebook is recorded as not
// confirmed.
constexpr int ExitCodeNotConfirmed = 32;
// The launcher with /check: the update applies to this notebook (it runs another version
// than its row's target, the version could not be read, or the row names no target).
constexpr int ExitCodeUpdateApplies = 27;

// What a deployment tool does next.
constexpr const char* ActionNone = "none";
constexpr const char* ActionRestart = "restart";
constexpr const char* ActionRetryLater = "retry later";
constexpr const char* ActionRetryNow = "retry now, keep powered";
constexpr const char* ActionTechnician = "send a technician";
constexpr const char* ActionCopyKitAgain = "copy the kit again";

struct ExitCodeRow {
  int code;
  const char* program;
  const char* meaning;
  const char* action;
};

// The table the deploying guide (docs/deploying.md) shows, one row per code.
constexpr ExitCodeRow ExitCodeTable[] = {
    {ExitCodeDone, "both", "verified update (unattended); settings written and flasher started, or Exit", ActionNone},
    {ExitCodeFlashFailed, "KorrinFlash", "flash failed, or the port I/O library is not usable; /version: no version read", ActionRetryNow},
    {ExitCodeFlashDllFailed, "Quillon", "flash.dll not loadable or incomplete", ActionTechnician},
    {ExitCodeNoUpdate, "Quillon", "no image of the kit applies to this machine", ActionNone},
    {ExitCodeKitPathTooLong, "Quillon", "kit directory path too long", ActionTechnician},
    {ExitCodeSettingsNotWritten, "Quillon", "uiset.ini could not be written", ActionTechnician},
    {ExitCodeFlasherNotStarted, "Quillon /silent", "KorrinFlash.exe could not be started or waited for", ActionRetryLater},
    {ExitCodeSettingsUnusable, "KorrinFlash /unattended", "uiset.ini missing or unusable", ActionTechnician},
    {ExitCodeImageUnreadable, "KorrinFlash /unattended", "firmware image cannot be read", ActionTechnician},
    {ExitCodeAnotherFlasherRunning, "KorrinFlash, Quillon /silent", "another firmware update is running; nothing was touched", ActionRetryLater},
    {ExitCodeFlashLogNotRemovable, "KorrinFlash /unattended", "Flash_log.txt of an earlier run cannot be removed; nothing flashed", ActionTechnician},
    {ExitCodeFailedNothingChanged, "KorrinFlash /unattended", "failed before the first erase; nothing changed, safe to restart", ActionRetryLater},
    {ExitCodeFailedPartlyWritten, "KorrinFlash /unattended", "failed after the first erase; the flash is partly written", ActionRetryNow},
    {ExitCodeAlreadyCurrent, "Quillon /silent", "the notebook already runs the target version; nothing flashed", ActionNone},
    {ExitCodeUpdateApplies, "Quillon /check", "the update applies to this notebook", ActionNone},
    {ExitCodeNotOnMains, "KorrinFlash /unattended", "on battery power or battery under 25 %; nothing was touched", ActionRetryLater},
    {ExitCodeKitFileMismatch, "Quillon, KorrinFlash /unattended", "a file of the kit does not match SHA256SUMS; nothing loaded, started or flashed", ActionCopyKitAgain},
    {ExitCodeGuardCannotBeMade, "KorrinFlash, Quillon /silent and /check", "the firmware update guard cannot be made; nothing was touched", ActionTechnician},
    {ExitCodeNewerThanTarget, "Quillon /silent", "the notebook runs a newer version than the kit's target; nothing flashed", ActionNone},
    {ExitCodeNotConfirmed, "Quillon /silent", "verified, but the notebook does not show the target version", ActionTechnician},
    {ExitCodeUnknownSwitch, "both", "an unknown switch on the command line; nothing read or written", ActionTechnician},
    {ExitCodeDoneRestart, "both, with /rebootcode", "verified update; the tool restarts the notebook", ActionRestart},
};

struct StartExitCodes {
  const char* start;  // the command line, as the deploying guide names it
  const char* codes;  // every exit code it can end with, in order, ", " between
};

// The codes each start can end with, which the deploying guide lists: Quillon /silent
// passes its flasher's on.
constexpr StartExitCodes ExitCodesOfEachStart[] = {
    {"Quillon.exe", "0, 11, 12, 13, 15, 29, 33"},
    {"Quillon.exe /silent", "0, 11, 12, 13, 15, 16, 20, 21, 22, 23, 24, 25, 26, 28, 29, 30, 31, 32, 33, 3010"},
    {"Quillon.exe /check", "0, 11, 12, 13, 22, 27, 29, 30, 33"},
    {"KorrinFlash.exe", "0, 1, 22, 30, 33"},
    {"KorrinFlash.exe /unattended", "0, 20, 21, 22, 23, 24, 25, 28, 29, 30, 33, 3010"},
    {"KorrinFlash.exe /version", "0, 1, 22, 30, 33"},
};
