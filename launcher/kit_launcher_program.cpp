#include "launcher/kit_launcher_program.h"

#include "launcher/kit_paths.h"
#include "launcher/launch_program.h"
#include "launcher/select_image.h"
#include "launcher/update_steps.h"

namespace {

std::optional<LauncherProgram::Refusal> AsRefusal(const std::optional<::Refusal>& refusal) {
  if (!refusal) return std::nullopt;
  return LauncherProgram::Refusal{refusal->text, refusal->exitCode};
}

}  // namespace

std::optional<LauncherProgram::Refusal> KitLauncherProgram::IdentifyUpdate() { return AsRefusal(::IdentifyUpdate()); }

std::optional<LauncherProgram::Refusal> KitLauncherProgram::RecordImageName() { return AsRefusal(::RecordImageName()); }

std::string KitLauncherProgram::ChosenImage() const { return gModelChoice.ImageName.data(); }

LauncherProgram::ProgramRun KitLauncherProgram::RunFlasherToEnd(const std::string& parameters) {
  const ::ProgramRun run = RunProgramToEnd(FlasherPath(KitDirectory), parameters);
  return {run.ended, run.value};
}

std::string KitLauncherProgram::FlasherName() const { return FlasherFileName; }
