#include "launcher/kit_launcher_program.h"

#include <windows.h>

#include "launcher/kit_paths.h"
#include "launcher/launch_program.h"
#include "launcher/select_image.h"
#include "launcher/update_steps.h"

namespace {

std::optional<LauncherProgram::Refusal> AsRefusal(const std::optional<::Refusal>& refusal) {
  if (!refusal) return std::nullopt;
  return LauncherProgram::Refusal{refusal->text, refusal->exitCode};
}

// The launcher starts programs through the ANSI calls, as it does without /silent.
std::string AnsiText(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(), size, nullptr, nullptr);
  return ansi;
}

}  // namespace

std::optional<LauncherProgram::Refusal> KitLauncherProgram::IdentifyUpdate() { return AsRefusal(::IdentifyUpdate()); }

std::optional<LauncherProgram::Refusal> KitLauncherProgram::RecordImageName() { return AsRefusal(::RecordImageName()); }

std::string KitLauncherProgram::ChosenImage() const { return gModelChoice.ImageName.data(); }

LauncherProgram::ProgramRun KitLauncherProgram::RunFlasherToEnd(const std::wstring& parameters) {
  const ::ProgramRun run = RunProgramToEnd(FlasherPath(KitDirectory), AnsiText(parameters));
  return {run.ended, run.value};
}

std::string KitLauncherProgram::FlasherName() const { return FlasherFileName; }
