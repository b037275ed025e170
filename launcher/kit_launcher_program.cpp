/*
 * Carries out the launcher's steps without its dialog, by passing calls on to the functions the
 * dialog uses and converting their results to the interface's types. The steps share state:
 * IdentifyUpdate sets KitDirectory and fills gModelChoice, which the later methods read. It
 * therefore has to come first, and CheckFlasher before either run of the flasher.
 */
#include "launcher/kit_launcher_program.h"

#include <windows.h>

#include <fstream>

#include "launcher/kit_paths.h"
#include "launcher/launch_program.h"
#include "launcher/select_image.h"
#include "launcher/update_steps.h"

namespace {

// Drops the caption, which belongs to a message box.
std::optional<LauncherProgram::Refusal> AsRefusal(const std::optional<::Refusal>& refusal) {
  if (!refusal) return std::nullopt;
  return LauncherProgram::Refusal{refusal->text, refusal->exitCode, refusal->kitMismatch};
}

// The launcher starts programs through the ANSI calls, as it does without /silent.
std::string AnsiText(const std::wstring& text) {
  // WideCharToMultiByte reports a length of zero as an error, so empty text is answered here.
  if (text.empty()) return {};
  // The first call measures, the second converts. Because the length is passed explicitly, size
  // counts no terminator.
  const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(), size, nullptr, nullptr);
  return ansi;
}

}  // namespace

std::optional<LauncherProgram::Refusal> KitLauncherProgram::IdentifyUpdate() { return AsRefusal(::IdentifyUpdate()); }

std::optional<LauncherProgram::Refusal> KitLauncherProgram::CheckFlasher() {
  // Kept in a member, not a local, so that the flasher is still held open when one of the run
  // methods starts it.
  heldFlasher_ = std::make_unique<HeldKitFile>(KitDirectory, FlasherFileName);
  return AsRefusal(::CheckFlasher(*heldFlasher_));
}

std::optional<LauncherProgram::Refusal> KitLauncherProgram::RecordImageName() { return AsRefusal(::RecordImageName()); }

std::string KitLauncherProgram::ChosenImage() const { return gModelChoice.ImageName.data(); }

std::optional<std::string> KitLauncherProgram::TargetVersion() const {
  if (gModelChoice.TargetVersion == nullptr) return std::nullopt;
  return std::string(gModelChoice.TargetVersion);
}

LauncherProgram::MachineCodes KitLauncherProgram::Codes() const {
  // The codes have no terminator, so both strings are built with an explicit length: bytes 4 to 7
  // for the board, 8 to 11 for the model.
  const char* info = reinterpret_cast<const char*>(gModelChoice.BiosInfo.data());
  return {std::string(info + BoardCodeOffset, BiosCodeLength), std::string(info + ModelCodeOffset, BiosCodeLength)};
}

LauncherProgram::ProgramRun KitLauncherProgram::RunFlasherToEnd(const std::wstring& parameters) {
  // Blocks without a time limit until the flasher ends. The leading :: picks the launcher's own
  // ProgramRun over the interface's type of the same name.
  const ::ProgramRun run = RunProgramToEnd(FlasherPath(KitDirectory), AnsiText(parameters), ProgramOutput::AsLaunchers);
  return {run.ended, run.value};
}

LauncherProgram::ProgramRun KitLauncherProgram::RunFlasherQuietlyToEnd(const std::wstring& parameters) {
  const ::ProgramRun run = RunProgramToEnd(FlasherPath(KitDirectory), AnsiText(parameters), ProgramOutput::Discarded);
  return {run.ended, run.value};
}

std::optional<std::string> KitLauncherProgram::VersionFileLine() const {
  std::ifstream file(KitDirectory + "EC_version.txt", std::ios::binary);
  std::string line;
  // A missing or empty file gives nullopt, while a blank first line gives an empty string.
  if (!file || !std::getline(file, line)) return std::nullopt;
  // Binary mode keeps the carriage return of a Windows line end, so "3.41\r\n" arrives here as
  // "3.41\r".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string KitLauncherProgram::FlasherName() const { return FlasherFileName; }
