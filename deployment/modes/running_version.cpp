/*
 * Gets the running version in two steps, a flasher run and then the file that run leaves behind,
 * and compares it with a target. The file counts only after the run ended with ExitCodeDone, so
 * the run has to come first.
 */
#include "deployment/modes/running_version.h"

#include "deployment/exit_codes.h"
#include "deployment/modes/switches.h"

std::optional<std::string> ReadRunningVersion(LauncherProgram& launcher) {
  // The readout's block goes where the tool asked for the log too.
  const std::wstring version(VersionSwitch, VersionSwitch + std::char_traits<char>::length(VersionSwitch));
  const LauncherProgram::ProgramRun run = launcher.RunFlasherQuietlyToEnd(version + PassedOnSwitches(RequestedSwitches()));
  // /rebootcode may be passed on too, but the version run still ends with ExitCodeDone, so one
  // code is enough to test.
  if (!run.ended || run.value != ExitCodeDone) return std::nullopt;
  std::optional<std::string> label = launcher.VersionFileLine();
  if (label && label->empty()) return std::nullopt;
  return label;
}

bool RunsTargetVersion(const std::optional<std::string>& running, const std::optional<std::string>& target) {
  return running && target && *running == *target;
}

std::string VersionText(const std::optional<std::string>& version) { return version ? *version : "not read"; }
