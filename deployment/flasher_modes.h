#pragma once
// What the flasher program asks of the deployment modes (the switches /unattended,
// /version and /backup), at each step of its life. Without a deployment switch every answer leaves the
// program as it is for a person at the screen.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct RunLogEntry;

// ImageNotOfKit: the kit's SHA256SUMS does not vouch for the image; nothing was touched.
enum class AutoFlashOutcome { ImageUnreadable, ImageNotOfKit, Failed, PassedWithoutFlashLog, Passed };

// The exit code an automatic flash's outcome gives; written to the run log before the end.
using ExitCodeOfOutcome = int (*)(AutoFlashOutcome);

// What the flasher program does for a deployment mode; the program implements it.
class FlasherProgram {
 public:
  virtual ~FlasherProgram() = default;

  // uiset.ini as the program loads it without a switch (its own error boxes included).
  virtual void LoadSettings() = 0;
  struct SettingsState {
    bool read = false;      // the file was there and readable
    bool complete = false;  // every value on lines 2 to 13 converted
    bool imageNamed = false;  // BinName is not empty
  };
  virtual SettingsState Settings() const = 0;
  // At the end, the settings are written back only as far as they were read.
  virtual void KeepSettingsFileAsRead() = 0;
  // False when Flash_log.txt of an earlier run is there and cannot be removed.
  virtual bool RemoveFlashLog() = 0;
  // The automatic flash of the image uiset.ini names, with its run log block.
  virtual AutoFlashOutcome FlashNamedImage(RunLogEntry& log, ExitCodeOfOutcome exitCodeOf) = 0;
  // Before a run with nobody at the screen: no window and no taskbar button.
  virtual void HideForRun() = 0;
  // The version readout in the place and form uiset.ini gives, whatever its FwVersionShow
  // says, shown in the window's version label; nullopt when it could not be read.
  virtual std::optional<std::wstring> ReadVersion() = 0;
  // EC_version.txt with this label, as the program's end writes it; false when not written.
  virtual bool WriteVersionFile(const std::wstring& label) = 0;
};

namespace deployment {

// At window creation, in place of loading the settings, with the program as the modes may
// drive it: false when no deployment mode takes over the start, and the program loads its
// settings itself. A mode that takes over loads them, may end the process, and starts its
// run from the message loop.
bool TakeOverStart(std::unique_ptr<FlasherProgram> program);

// At the first activation: whether a deployment mode runs this start, and the program's own
// activation steps are left out.
bool RunsThisStart();

// At the window's destruction, after the port library is closed.
void ProgramEnding();

// What the program returns once its message loop has ended without an orderly exit.
int ExitCodeAfterMessageLoop();

// The backup file of a flash run that starts now, when one was asked for.
std::optional<std::filesystem::path> RequestedBackupFile();

// Whether these bytes are a backup this flasher wrote, so that the manual flash may put it
// back on a kit whose SHA256SUMS cannot list it: the file's name (its last path part) is a
// backup's, and a flasher block of the run log in the kit folder (KorrinFlash.log, or the
// older KorrinFlash.log.1) has a Backup line naming it with these bytes' size and SHA-256.
// That line is written only once the backup is whole under its name, and its sum comes last:
// a line cut off, or one that says the backup was not written, vouches for nothing. The log
// is trusted as far as SHA256SUMS beside it: only administrators may write the kit folder.
bool IsRecordedBackup(const std::filesystem::path& kitFolder, const std::string& filePath, const uint8_t* data,
                      size_t size);

// Before anything else, the guard too: an argument that looks like a switch and is none of
// the flasher's, or "/?", is answered with one line on standard output and nothing else;
// the exit code then, nullopt when the program goes on.
std::optional<int> AnswerFlasherSwitches();

// The first step of the program's entry, before it reads, writes or loads anything: the
// one-flasher guard, held for the process's life. False when another flasher runs, or
// when the guard cannot be made.
bool TakeFlasherGuard();

// For a flasher that did not take the guard: says why (on standard output, and in a box
// when a person started it) and gives the exit code, 22 or 30.
int RefuseSecondFlasher();

}  // namespace deployment
