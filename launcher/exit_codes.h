#pragma once
// The launcher's process exit codes: its only report besides its message boxes.

// Start wrote the settings file (whether or not the flasher then started), or the user
// chose Exit, or closed the dialog otherwise (Escape, Alt+F4): nothing failed, and in the
// last two cases nothing was written or started.
constexpr int ExitCodeDone = 0;
// flash.dll does not load from the kit directory, or lacks one of its two exports.
constexpr int ExitCodeFlashDllFailed = 11;
// No image of the kit applies to this machine.
constexpr int ExitCodeNoUpdate = 12;
// The kit directory is too long for the settings path or the flasher's command line.
constexpr int ExitCodeKitPathTooLong = 13;
// The settings file could not be written; the flasher was not started.
constexpr int ExitCodeSettingsNotWritten = 15;
