#pragma once
// The deployment switches of both programs, read in one place. A switch is "/name" or
// "-name" on the program's command line, the name in any case, "/name=VALUE" for one that
// takes a value; without one of them each program runs as it does for a person at the
// screen.
#include <optional>
#include <string>
#include <vector>

// The flasher's switch for a run with nobody at the screen, which Quillon /silent passes.
constexpr const char* UnattendedSwitch = "/unattended";
// The flasher's version-only run, which Quillon /silent and /check use to read the version.
constexpr const char* VersionSwitch = "/version";

struct DeploymentSwitches {
  bool unattended = false;   // KorrinFlash: the unattended run
  bool backup = false;       // KorrinFlash: a backup before every flash run
  bool ignorePower = false;  // KorrinFlash /unattended: flash on battery power too
  bool version = false;      // KorrinFlash: the version readout alone, nothing flashed
  bool silent = false;       // Quillon: no dialog, the flasher unattended to its end
  bool force = false;        // Quillon /silent: flash even when the notebook is current
  bool check = false;        // Quillon: says whether the update applies, flashes nothing
  bool rebootCode = false;   // both: a verified update ends with 3010, not 0
  std::wstring logPath;      // both: each run-log block appended here as well; empty without
};

// Which program takes a switch.
enum SwitchOwner : unsigned { FlasherSwitch = 1, LauncherSwitch = 2, BothPrograms = FlasherSwitch | LauncherSwitch };

// The switches of both programs, one row each: what the parser reads and what the programs
// name when they refuse a switch that is none of theirs.
struct SwitchRow {
  const char* name;       // in lower case, without its "/"
  const char* valueName;  // for "/name=VALUE"; nullptr for a switch that takes no value
  unsigned owners;        // SwitchOwner bits
  bool DeploymentSwitches::*flag;  // nullptr for the switch with a value
};
extern const SwitchRow SwitchTable[9];

DeploymentSwitches ParseDeploymentSwitches(const std::vector<std::wstring>& arguments);

// The line a program prints for an argument that looks like a switch (it begins with "/" or
// "-") and is not one of `owner`'s, and for "/?": the switch and the program's switches, as
// "PROGRAM: unknown switch ARG, nothing done; the switches are ...; exit code N" (without
// the unknown switch for "/?"), with its exit code. nullopt when the arguments hold neither.
struct SwitchRefusal {
  std::string line;
  int exitCode;
};
std::optional<SwitchRefusal> RefuseUnknownSwitch(SwitchOwner owner, const std::string& program,
                                                 const std::vector<std::wstring>& arguments);

// The switches of this process's command line.
DeploymentSwitches RequestedSwitches();

// The switches Quillon /silent passes on to the flasher it starts, after UnattendedSwitch:
// " /ignorepower", " /rebootcode", " /log=\"PATH\"" as given; empty without any.
std::wstring PassedOnSwitches(const DeploymentSwitches& switches);
