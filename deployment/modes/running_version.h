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
// code, EC_version.txt unreadable or empty; then whyNotRead, when given, says which, for the
// run log, so that a readout that failed on one notebook of many explains itself.
std::optional<std::string> ReadRunningVersion(LauncherProgram& launcher, std::string* whyNotRead = nullptr);

// How the readout forms its label, as the kit's uiset.ini sets it: the two-number forms put
// versions in order, major then minor; the others (one number, a number and a character,
// five characters) only tell one label from another.
enum class VersionForm { DecimalMinor, HexMinor, Unordered };

// The form of the values the flasher reads as HEX DISPLAY, Read Method and Read BYTES;
// Unordered when one of them is no integer.
VersionForm VersionFormOf(const std::string& hexDisplay, const std::string& readMethod, const std::string& readBytes);

// The form the kit's uiset.ini (in the program's folder) gives; Unordered when it cannot be read.
VersionForm KitVersionForm();

enum class VersionOrder { Older, Same, Newer, Different };

// The first label against the second: as numbers when both are of the form's two numbers
// (major in decimal, minor in decimal or as two uppercase hexadecimal digits, each 0 to 255),
// otherwise Same or Different, byte for byte.
VersionOrder CompareVersionLabels(const std::string& first, const std::string& second, VersionForm form);

// Whether the notebook already runs the chosen image: the row names a target version and the
// running version is the same, in the kit's form. A version that could not be read is not.
bool RunsTargetVersion(const std::optional<std::string>& running, const std::optional<std::string>& target);

// Whether the running version comes after the row's target, in the kit's form.
bool RunsNewerVersion(const std::optional<std::string>& running, const std::optional<std::string>& target);

// A label for the run log and the output: the version, or "not read".
std::string VersionText(const std::optional<std::string>& version);
