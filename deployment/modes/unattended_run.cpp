#include "deployment/modes/unattended_run.h"

#include "deployment/exit_codes.h"
#include "deployment/modes/machine_record.h"
#include "deployment/modes/power_check.h"
#include "deployment/modes/switches.h"
#include "deployment/modes/version_run.h"
#include "flasher/engine/flash_run_record.h"
#include "flasher/engine/port_access.h"
#include "platform/forms/application.h"
#include "platform/os/power_status.h"
#include "platform/os/process_exit.h"
#include "platform/os/system_error_boxes.h"

static_assert(PortLibraryFailureExitCode == ExitCodeFlashFailed, "the table's code for an unusable port library");

UnattendedRunState gUnattendedRun;

namespace {

constexpr const wchar_t* kFlashLogStaysText = L"Flash_log.txt of an earlier run cannot be removed, nothing flashed";

void FinishLog(const std::wstring& result, int exitCode) { FinishUnseenRun(gUnattendedRun, result, exitCode); }

// Empty when the settings can drive a flash.
std::wstring SettingsFault(const FlasherProgram::SettingsState& settings) {
  if (!settings.read) return L"uiset.ini missing or unreadable";
  if (!settings.complete) return L"uiset.ini unusable: a value is missing or not an integer";
  if (!settings.imageNamed) return L"uiset.ini unusable: BinName is empty";
  return L"";
}

// A bank's record is made as its unprotect and erase begin: without one, this run left the
// flash as it was, which is as an earlier run left it when the machine's record still holds
// its unfinished update.
int FailedRunExitCode() {
  if (!gFlashRunRecord.banks.empty() || UpdateMayBeUnfinished(ReadMachineRecord())) return ExitCodeFailedPartlyWritten;
  return ExitCodeFailedNothingChanged;
}

int ExitCodeOf(AutoFlashOutcome outcome) {
  switch (outcome) {
    case AutoFlashOutcome::ImageUnreadable:
      return ExitCodeImageUnreadable;
    case AutoFlashOutcome::ImageNotOfKit:
      return ExitCodeKitFileMismatch;
    case AutoFlashOutcome::Failed:
      return FailedRunExitCode();
    case AutoFlashOutcome::PassedWithoutFlashLog:
    case AutoFlashOutcome::Passed:
      // Verified, but the EC may still be in flash mode: the update is not done.
      if (!RunVerifiedAndEnded()) return ExitCodeFailedPartlyWritten;
      return RequestedSwitches().rebootCode ? ExitCodeDoneRestart : ExitCodeDone;
  }
  return FailedRunExitCode();
}

[[noreturn]] void EndBefore(const std::wstring& reason, int exitCode) {
  PrintLine(reason);
  FinishLog(reason, exitCode);
  os::OrderlyExit(exitCode);
}

// Boxes go to the sink, the system's own error boxes are off, the power is checked,
// Flash_log.txt of an earlier run is removed, the run's block is started.
void Begin(std::unique_ptr<FlasherProgram> program) {
  BeginUnseenRun(gUnattendedRun, RunMode::Unattended, std::move(program));
  os::SuppressSystemErrorBoxes();
  gPortAccess.FailureExitCode = FailedRunExitCode();
  if (!RequestedSwitches().ignorePower) {
    if (const std::optional<std::wstring> refusal = PowerRefusal(os::ReadPowerStatus())) {
      EndBefore(*refusal, ExitCodeNotOnMains);
    }
  }
  // An old "PASS" that stays would pass for this run's result: nothing is flashed.
  if (!gUnattendedRun.program->RemoveFlashLog()) EndBefore(kFlashLogStaysText, ExitCodeFlashLogNotRemovable);
}

// Loads uiset.ini as without the switch (a conversion error reported as its error box
// would show it) and ends the process when it is unusable.
void LoadSettingsOrEnd() {
  FlasherProgram& program = *gUnattendedRun.program;
  LoadSettingsReportingErrors(program);
  const std::wstring fault = SettingsFault(program.Settings());
  if (fault.empty()) return;
  // Written back, a file short of its BinName line would gain lines it never held.
  program.KeepSettingsFileAsRead();
  FinishLog(fault, ExitCodeSettingsUnusable);
  os::OrderlyExit(ExitCodeSettingsUnusable);
}

void Run() {
  FlasherProgram& program = *gUnattendedRun.program;
  program.HideForRun();
  const AutoFlashOutcome outcome = program.FlashNamedImage(gUnattendedRun.log, ExitCodeOf);
  gUnattendedRun.logged = true;
  os::OrderlyExit(ExitCodeOf(outcome));
}

}  // namespace

namespace deployment {

bool TakeOverStart(std::unique_ptr<FlasherProgram> program) {
  gUnattendedRun = UnattendedRunState{};
  // With both switches, the run that flashes nothing.
  if (TakeOverVersionRun(program)) return true;
  if (!RequestedSwitches().unattended) return false;
  Begin(std::move(program));
  // Started from the message loop, not from an activation: a program started hidden or
  // minimised by a deployment tool is never activated.
  forms::App().QueueEvent(Run);
  LoadSettingsOrEnd();
  return true;
}

bool RunsThisStart() { return gUnattendedRun.active || VersionRunActive(); }

void ProgramEnding() {
  VersionRunEnding();
  // The block of a run that ended another way (the port library failing at start-up).
  if (!gUnattendedRun.active || gUnattendedRun.logged) return;
  FinishLog(gPortAccess.PortDriverOpen ? L"ended before the flash" : L"port I/O library not usable",
            FailedRunExitCode());
}

// An unattended run never flashed when its message loop ends.
int ExitCodeAfterMessageLoop() {
  if (gUnattendedRun.active) return FailedRunExitCode();
  return VersionRunActive() ? ExitCodeFlashFailed : ExitCodeDone;
}

}  // namespace deployment
