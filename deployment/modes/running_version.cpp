#include "deployment/modes/running_version.h"

#include "deployment/exit_codes.h"
#include "deployment/modes/switches.h"

std::optional<std::string> ReadRunningVersion(LauncherProgram& launcher) {
  const LauncherProgram::ProgramRun run = launcher.RunFlasherQuietlyToEnd(VersionSwitch);
  if (!run.ended || run.value != ExitCodeDone) return std::nullopt;
  std::optional<std::string> label = launcher.VersionFileLine();
  if (label && label->empty()) return std::nullopt;
  return label;
}

bool RunsTargetVersion(const std::optional<std::string>& running, const std::optional<std::string>& target) {
  return running && target && *running == *target;
}

std::string VersionText(const std::optional<std::string>& version) { return version ? *version : "not read"; }
