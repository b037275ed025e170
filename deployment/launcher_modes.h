#pragma once
// What the launcher asks of the deployment modes (the switches /silent, /force and /check).
// Without a deployment switch the launcher shows its dialog as it does for a person at the
// screen.
#include <cstdint>
#include <optional>
#include <string>

#include "deployment/kit_check.h"

// What the launcher does for a deployment mode; the launcher implements it.
class LauncherProgram {
 public:
  virtual ~LauncherProgram() = default;

  // A step the launcher refused: the text its box would show and the exit code.
  struct Refusal {
    std::string text;
    int exitCode;
    std::optional<KitFileMismatch> kitMismatch = std::nullopt;  // set when a file of the kit was refused
  };
  // As a person's start does: identify the machine and pick the image.
  virtual std::optional<Refusal> IdentifyUpdate() = 0;
  // Check the kit's flasher and hold it, unchanged, until the launcher's end: before it is
  // started for anything.
  virtual std::optional<Refusal> CheckFlasher() = 0;
  // Record the chosen image in uiset.ini for the flasher.
  virtual std::optional<Refusal> RecordImageName() = 0;
  // The chosen image's base name; empty when none was chosen.
  virtual std::string ChosenImage() const = 0;
  // The EC firmware version label the chosen row names for a notebook that runs its image;
  // nullopt when the row names none (or no image was chosen).
  virtual std::optional<std::string> TargetVersion() const = 0;
  // The BIOS board and model codes flash.dll gave, four bytes each; empty before it did.
  struct MachineCodes {
    std::string board;
    std::string model;
  };
  virtual MachineCodes Codes() const = 0;

  struct ProgramRun {
    bool ended;      // started and waited for to its end
    uint32_t value;  // once ended its exit code, otherwise the system's error code
  };
  // Starts the kit's flasher with these parameters and waits for its end.
  virtual ProgramRun RunFlasherToEnd(const std::wstring& parameters) = 0;
  // The same with the flasher's output going nowhere, for a run whose result the launcher
  // reports itself.
  virtual ProgramRun RunFlasherQuietlyToEnd(const std::wstring& parameters) = 0;
  // EC_version.txt in the kit, its first line without the line end; nullopt when it cannot
  // be read.
  virtual std::optional<std::string> VersionFileLine() const = 0;
  // The flasher's file name, as the launcher's output names it.
  virtual std::string FlasherName() const = 0;
};

namespace deployment {

// Before anything else: an argument that looks like a switch and is none of the launcher's,
// or "/?", is answered with one line on standard output, no window and nothing read; the
// exit code then, nullopt when the launcher goes on.
std::optional<int> AnswerLauncherSwitches();

// Whether a deployment mode (/silent or /check) runs this start of the launcher in place of
// its dialog.
bool LauncherRunsThisStart();

// That run, to its end; returns the process exit code.
int RunLauncher(LauncherProgram& launcher);

// The run log's block of the dialog's start that refused a file of the kit.
void LogDialogKitRefusal(const KitFileMismatch& mismatch, int exitCode);

}  // namespace deployment
