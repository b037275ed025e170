#include <cstdio>

#include "deployment/flasher_modes.h"
#include "deployment/launcher_modes.h"
#include "deployment/modes/switches.h"
#include "platform/os/program_files.h"

namespace {

std::optional<int> Answer(SwitchOwner owner, const char* program) {
  const std::optional<SwitchRefusal> refusal = RefuseUnknownSwitch(owner, program, os::ProgramArguments());
  if (!refusal) return std::nullopt;
  std::printf("%s\n", refusal->line.c_str());
  std::fflush(stdout);
  return refusal->exitCode;
}

}  // namespace

namespace deployment {

std::optional<int> AnswerFlasherSwitches() { return Answer(FlasherSwitch, "KorrinFlash"); }

std::optional<int> AnswerLauncherSwitches() { return Answer(LauncherSwitch, "Quillon"); }

}  // namespace deployment
