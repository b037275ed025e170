#include "deployment/modes/check_run.h"

#include <cstdio>

#include "deployment/exit_codes.h"
#include "deployment/modes/launcher_block.h"
#include "deployment/modes/machine_verdict.h"
#include "deployment/modes/one_flasher.h"
#include "deployment/modes/printable_code.h"
#include "deployment/modes/run_log_file.h"
#include "deployment/modes/running_version.h"
#include "platform/os/program_files.h"
#include "platform/os/system_error_boxes.h"

namespace {

const char* VerdictText(CheckVerdict verdict) {
  switch (verdict) {
    case CheckVerdict::Current:
      return "current";
    case CheckVerdict::Newer:
      return "newer than the target";
    case CheckVerdict::UpdateApplies:
      return "update applies";
    case CheckVerdict::NoImage:
      return "no image for this notebook";
  }
  return "update applies";
}

void Print(const std::string& text, int exitCode) {
  std::printf("Quillon: %s; exit code %d\n", text.c_str(), exitCode);
  std::fflush(stdout);
}

}  // namespace

CheckVerdict VerdictOf(bool imageChosen, const std::optional<std::string>& running,
                       const std::optional<std::string>& target) {
  if (!imageChosen) return CheckVerdict::NoImage;
  if (RunsTargetVersion(running, target)) return CheckVerdict::Current;
  return RunsNewerVersion(running, target) ? CheckVerdict::Newer : CheckVerdict::UpdateApplies;
}

int ExitCodeOf(CheckVerdict verdict) {
  switch (verdict) {
    case CheckVerdict::Current:
    case CheckVerdict::Newer:
      return ExitCodeDone;
    case CheckVerdict::UpdateApplies:
      return ExitCodeUpdateApplies;
    case CheckVerdict::NoImage:
      return ExitCodeNoUpdate;
  }
  return ExitCodeUpdateApplies;
}

int RunCheck(LauncherProgram& launcher) {
  os::SuppressSystemErrorBoxes();
  deployment::RunLogBlock block = LauncherBlock("check", os::LocalTimeIso8601());
  std::optional<LauncherProgram::Refusal> refusal = launcher.IdentifyUpdate();
  // The running version is read by the kit's flasher (also without an image for the
  // notebook), which must be the kit's own.
  if (!refusal || refusal->exitCode == ExitCodeNoUpdate) {
    if (std::optional<LauncherProgram::Refusal> flasherRefusal = launcher.CheckFlasher()) refusal = flasherRefusal;
  }
  if (refusal && refusal->exitCode != ExitCodeNoUpdate) {
    AddKitCheckLine(block, refusal->kitMismatch);
    block.Line("Result", refusal->text);
    block.Line("Exit code", std::to_string(refusal->exitCode));
    deployment::StartRunLogBlock(block.Text());
    Print(refusal->text, refusal->exitCode);
    return refusal->exitCode;
  }
  // The readout's flasher would refuse to run beside it, and the log is the running one's.
  if (const std::optional<FlasherGuardRefusal> refusal = FlasherGuardRefusalNow()) {
    Print(refusal->text, refusal->exitCode);
    return refusal->exitCode;
  }
  std::string whyNotRead;
  const std::optional<std::string> running = ReadRunningVersion(launcher, &whyNotRead);
  const std::string image = launcher.ChosenImage();
  const std::optional<std::string> target = launcher.TargetVersion();
  const MachineRecord machine = ReadMachineRecord();
  const CheckVerdict verdict = VerdictOnMachine(VerdictOf(!image.empty(), running, target), machine);
  const int exitCode = ExitCodeOf(verdict);
  const LauncherProgram::MachineCodes raw = launcher.Codes();
  const LauncherProgram::MachineCodes codes{PrintableCode(raw.board), PrintableCode(raw.model)};
  const std::string imageText = image.empty() ? "none" : image + ".Bin";
  const std::string targetText = target ? *target : "none";
  block.Line("Board", codes.board);
  block.Line("Model", codes.model);
  block.Line("Image", imageText);
  block.Line("Running version", VersionText(running));
  if (!whyNotRead.empty()) block.Line("Version readout", whyNotRead);
  block.Line("Target version", targetText);
  AddUnfinishedUpdateLine(block, machine);
  block.Line("Result", VerdictText(verdict));
  block.Line("Exit code", std::to_string(exitCode));
  deployment::StartRunLogBlock(block.Text());
  Print("board " + codes.board + ", model " + codes.model + ", image " + imageText + ", running version " +
            VersionText(running) + ", target version " + targetText + ", " + VerdictText(verdict),
        exitCode);
  return exitCode;
}
