#pragma once
// The running EC firmware's version as Quillon reads it (/silent before it flashes, /check
// in place of a flash): the kit's flasher run to its end with /version, its output going
// nowhere, then the first line of EC_version.txt. That run ends with ExitCodeDone only once
// it has written the label it read into the file, so a file left by an earlier run never
// passes for this one's. The file and not the output, because the file is the readout's own
// result, and files and a process start are all that passes between the two programs.
#include <optional>
#include <string>

#include "deployment/launcher_modes.h"

// nullopt when the version could not be read: the flasher not started or ending with another
// code, EC_version.txt unreadable or empty.
std::optional<std::string> ReadRunningVersion(LauncherProgram& launcher);

// Whether the notebook already runs the chosen image: the row names a target version and the
// running version is that label, byte for byte. A version that could not be read is not.
bool RunsTargetVersion(const std::optional<std::string>& running, const std::optional<std::string>& target);

// A label for the run log and the output: the version, or "not read".
std::string VersionText(const std::optional<std::string>& version);
