#pragma once
// The process exit codes of both programs: what a deployment tool reads. The launcher's
// unattended mode passes the flasher's code through, so no code means two things.
//
// Success rule for a deployment tool: `Quillon.exe /silent` (or `KorrinFlash.exe /unattended`)
// succeeded when it ended with 0, and with nothing else.

// Both programs: done. The flasher's automatic flash verified the whole image (with
// /unattended also when Flash_log.txt could not be written then: the run log says so); the
// launcher without /silent wrote the settings and started the flasher, or the user chose Exit.
constexpr int ExitCodeDone = 0;

// The flasher: the automatic flash failed (erase, program or verify, a time-out) or the port
// I/O library is not usable; without /unattended also an image that cannot be read and a
// verified flash whose Flash_log.txt could not be written. With /version: no version read.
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
// The launcher with /check: the update applies to this notebook (it runs another version
// than its row's target, the version could not be read, or the row names no target).
constexpr int ExitCodeUpdateApplies = 27;

struct ExitCodeRow {
  int code;
  const char* program;
  const char* meaning;
};

// The table the deploying guide (docs/deploying.md) shows, one row per code.
constexpr ExitCodeRow ExitCodeTable[] = {
    {ExitCodeDone, "both", "verified update (unattended); settings written and flasher started, or Exit"},
    {ExitCodeFlashFailed, "KorrinFlash", "flash failed, or the port I/O library is not usable; /version: no version read"},
    {ExitCodeFlashDllFailed, "Quillon", "flash.dll not loadable or incomplete"},
    {ExitCodeNoUpdate, "Quillon", "no image of the kit applies to this machine"},
    {ExitCodeKitPathTooLong, "Quillon", "kit directory path too long"},
    {ExitCodeSettingsNotWritten, "Quillon", "uiset.ini could not be written"},
    {ExitCodeFlasherNotStarted, "Quillon /silent", "KorrinFlash.exe could not be started or waited for"},
    {ExitCodeSettingsUnusable, "KorrinFlash /unattended", "uiset.ini missing or unusable"},
    {ExitCodeImageUnreadable, "KorrinFlash /unattended", "firmware image cannot be read"},
    {ExitCodeAnotherFlasherRunning, "KorrinFlash, Quillon /silent", "another firmware update is running; nothing was touched"},
    {ExitCodeFlashLogNotRemovable, "KorrinFlash /unattended", "Flash_log.txt of an earlier run cannot be removed; nothing flashed"},
    {ExitCodeAlreadyCurrent, "Quillon /silent", "the notebook already runs the target version; nothing flashed"},
    {ExitCodeUpdateApplies, "Quillon /check", "the update applies to this notebook"},
};
