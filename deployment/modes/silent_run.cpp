#include "deployment/modes/silent_run.h"

#include <cstdio>
#include <optional>
#include <string>

#include "deployment/exit_codes.h"
#include "deployment/modes/one_flasher.h"
#include "deployment/modes/printable_code.h"
#include "deployment/modes/check_run.h"
#include "deployment/modes/launcher_block.h"
#include "deployment/modes/machine_verdict.h"
#include "deployment/modes/update_confirmation.h"
#include "deployment/modes/run_log_file.h"
#include "deployment/modes/running_version.h"
#include "deployment/modes/switches.h"
#include "deployment/modes/utf8_text.h"
#include "platform/os/program_files.h"
#include "platform/os/single_instance.h"
#include "platform/os/system_error_boxes.h"

namespace {

struct Outcome {
  std::string text;
  int exitCode;
  // The run log is the running flasher's to write while another flasher runs.
  bool logged = true;
  // The flasher ran to its end: EC_version.txt holds the version it read as it ended.
  bool flasherEnded = false;
  std::optional<KitFileMismatch> kitMismatch = std::nullopt;
};

using Refusal = LauncherProgram::Refusal;

Outcome Refused(const Refusal& refusal) { return {refusal.text, refusal.exitCode, true, false, refusal.kitMismatch}; }

// Sets runningVersion to the version read for a row that names its target, unless forced,
// and whyNotRead when the readout gave none.
Outcome Update(LauncherProgram& launcher, std::optional<std::string>& runningVersion, std::string& whyNotRead) {
  if (const std::optional<Refusal> refusal = launcher.IdentifyUpdate()) return Refused(*refusal);
  if (const std::optional<Refusal> refusal = launcher.CheckFlasher()) return Refused(*refusal);
  // The readout's flasher would find the guard taken too; nobody would see its answer.
  if (const std::optional<FlasherGuardRefusal> refusal = FlasherGuardRefusalNow()) {
    return {refusal->text, refusal->exitCode, false};
  }
  const std::optional<std::string> target = launcher.TargetVersion();
  if (target && !RequestedSwitches().force) {
    runningVersion = ReadRunningVersion(launcher, &whyNotRead);
    // A notebook that may hold an unfinished update is never left as it is.
    const MachineRecord machine = ReadMachineRecord();
    const bool mayBeUnfinished = UpdateMayBeUnfinished(machine);
    if (RunsTargetVersion(runningVersion, target) && !mayBeUnfinished) {
      RecordShownVersion(launcher, *target);
      return {"EC firmware version " + *target + " already runs, nothing flashed", ExitCodeAlreadyCurrent};
    }
    if (RunsNewerVersion(runningVersion, target) && !mayBeUnfinished) {
      return {"EC firmware version " + *runningVersion + " runs, newer than the target " + *target + ", nothing flashed",
              ExitCodeNewerThanTarget};
    }
    if (VerifiedButNotConfirmedBefore(machine, KitImageSha256(launcher.ChosenImage()))) {
      return {"this image verified here before, but the notebook did not show " + *target + "; nothing flashed",
              ExitCodeNotConfirmed};
    }
  }
  {
    // A running flasher writes uiset.ini back when it ends: ours would be lost, or its
    // values would land in ours. The guard is given up again for the flasher we start.
    os::SingleInstance guard(FlasherGuardName);
    if (!guard.Taken()) {
      const FlasherGuardRefusal guardRefusal = RefusalOf(guard);
      return {guardRefusal.text, guardRefusal.exitCode, false};
    }
    if (const std::optional<Refusal> refusal = launcher.RecordImageName()) return Refused(*refusal);
  }
  const std::wstring unattended(UnattendedSwitch, UnattendedSwitch + std::char_traits<char>::length(UnattendedSwitch));
  const std::wstring parameters = unattended + PassedOnSwitches(RequestedSwitches());
  const std::string flasher = launcher.FlasherName() + " " + Utf8(parameters);
  const LauncherProgram::ProgramRun run = launcher.RunFlasherToEnd(parameters);
  if (!run.ended) {
    return {flasher + " could not be started or waited for, system error " + std::to_string(run.value),
            ExitCodeFlasherNotStarted};
  }
  const ConfirmedOutcome confirmed = ConfirmUpdate(launcher, target, static_cast<int>(run.value));
  std::string text = "started " + flasher + ", it ended with " + std::to_string(run.value);
  if (!confirmed.text.empty()) text += ", " + confirmed.text;
  return {text, confirmed.exitCode, true, true};
}

}  // namespace

int RunSilently(LauncherProgram& launcher) {
  os::SuppressSystemErrorBoxes();
  const std::string startedAt = os::LocalTimeIso8601();
  std::optional<std::string> runningVersion;
  std::string whyNotRead;
  const Outcome outcome = Update(launcher, runningVersion, whyNotRead);
  deployment::RunLogBlock block = LauncherBlock(RequestedSwitches().force ? "silent, forced" : "silent", startedAt);
  const std::string image = launcher.ChosenImage();
  // Codes that were read: the machine was identified, with or without an image for it.
  if (!image.empty() || outcome.exitCode == ExitCodeNoUpdate) {
    const LauncherProgram::MachineCodes codes = launcher.Codes();
    block.Line("Board", PrintableCode(codes.board));
    block.Line("Model", PrintableCode(codes.model));
  }
  block.Line("Image", !image.empty() ? image + ".Bin" : "none chosen");
  if (const std::optional<std::string> target = launcher.TargetVersion()) {
    block.Line("Target version", *target);
    if (!RequestedSwitches().force) block.Line("Running version", VersionText(runningVersion));
    if (!whyNotRead.empty()) block.Line("Version readout", whyNotRead);
  }
  if (outcome.flasherEnded) block.Line("Version after", VersionText(launcher.VersionFileLine()));
  AddKitCheckLine(block, outcome.kitMismatch);
  AddUnfinishedUpdateLine(block, ReadMachineRecord());
  block.Line("Result", outcome.text);
  block.Line("Exit code", std::to_string(outcome.exitCode));
  if (outcome.logged) deployment::StartRunLogBlock(block.Text());
  std::printf("Quillon: %s; exit code %d\n", outcome.text.c_str(), outcome.exitCode);
  std::fflush(stdout);
  return outcome.exitCode;
}

namespace deployment {

bool LauncherRunsThisStart() {
  const DeploymentSwitches switches = RequestedSwitches();
  return switches.silent || switches.check;
}

// With both switches, the run that flashes nothing.
int RunLauncher(LauncherProgram& launcher) {
  return RequestedSwitches().check ? RunCheck(launcher) : RunSilently(launcher);
}

}  // namespace deployment
