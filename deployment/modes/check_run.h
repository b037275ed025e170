#pragma once
// Quillon.exe /check, the detection rule of a deployment tool: does this notebook need the
// update? It identifies the notebook and picks the image as /silent does, reads the running
// version (deployment/modes/running_version.h), flashes nothing, writes no uiset.ini, and
// ends with ExitCodeDone only when the notebook is current (or runs a version newer than
// the target, which /silent leaves alone too), ExitCodeUpdateApplies when the
// update applies (also when the row names no target version, or the running version
// cannot be read: then it cannot be told current), ExitCodeNoUpdate when the kit has no
// image for it, and a refusal's own code when it could not tell (flash.dll, kit path,
// another flasher running). One line on standard output, one block in the run log.
//
// The flasher's /version run that reads the version writes EC_version.txt, the readout's
// own result, and its block in the run log; it leaves uiset.ini byte for byte as it was.
#include <optional>
#include <string>

#include "deployment/launcher_modes.h"

enum class CheckVerdict { Current, Newer, UpdateApplies, NoImage };

CheckVerdict VerdictOf(bool imageChosen, const std::optional<std::string>& running,
                       const std::optional<std::string>& target);

int ExitCodeOf(CheckVerdict verdict);

// The process exit code.
int RunCheck(LauncherProgram& launcher);
