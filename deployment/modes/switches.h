#pragma once
// The deployment switches of both programs, read in one place. A switch is "/name" or
// "-name" on the program's command line, in any case; without one of them each program
// runs as it does for a person at the screen.
#include <string>
#include <vector>

// The flasher's switch for a run with nobody at the screen, which Quillon /silent passes.
constexpr const char* UnattendedSwitch = "/unattended";
// The flasher's version-only run, which Quillon /silent and /check use to read the version.
constexpr const char* VersionSwitch = "/version";

struct DeploymentSwitches {
  bool unattended = false;  // KorrinFlash: the unattended run
  bool backup = false;      // KorrinFlash: a backup before every flash run
  bool version = false;     // KorrinFlash: the version readout alone, nothing flashed
  bool silent = false;      // Quillon: no dialog, the flasher unattended to its end
  bool force = false;       // Quillon /silent: flash even when the notebook is current
  bool check = false;       // Quillon: says whether the update applies, flashes nothing
};

DeploymentSwitches ParseDeploymentSwitches(const std::vector<std::wstring>& arguments);

// The switches of this process's command line.
DeploymentSwitches RequestedSwitches();
