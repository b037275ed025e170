/*
 * Takes over the start of a version-only run, reads the label once the message loop runs, writes
 * it to EC_version.txt and ends the process. gVersionRun carries the program and the log entry
 * from TakeOverVersionRun to Run and VersionRunEnding. Unusable settings end the process before
 * the queued Run gets its turn.
 */
#include "deployment/modes/version_run.h"

#include <optional>
#include <string>

#include "deployment/exit_codes.h"
#include "deployment/modes/switches.h"
#include "deployment/modes/unseen_run.h"
#include "flasher/engine/port_access.h"
#include "platform/forms/application.h"
#include "platform/os/process_exit.h"
#include "platform/os/system_error_boxes.h"

namespace {

constexpr const wchar_t* kLabelPrefix = L"EC firmware version: ";
constexpr const wchar_t* kNotReadPrefix = L"EC firmware version not read: ";

UnseenRun gVersionRun;

void FinishLog(const std::wstring& result, int exitCode) { FinishUnseenRun(gVersionRun, result, exitCode); }

[[noreturn]] void EndNotRead(const std::wstring& reason) {
  PrintLine(kNotReadPrefix + reason);
  FinishLog(L"version not read: " + reason, ExitCodeFlashFailed);
  os::OrderlyExit(ExitCodeFlashFailed);
}

void Run() {
  FlasherProgram& program = *gVersionRun.program;
  program.HideForRun();
  const std::optional<std::wstring> label = program.ReadVersion();
  if (!label) EndNotRead(L"the EC did not answer the readout");
  // Set before the file is written, so the log entry holds the label even when that write fails.
  gVersionRun.log.version = *label;
  if (!program.WriteVersionFile(*label)) EndNotRead(L"EC_version.txt could not be written");
  PrintLine(kLabelPrefix + *label);
  // Finishing the log sets logged, so a later VersionRunEnding writes no second block.
  FinishLog(L"version read", ExitCodeDone);
  os::OrderlyExit(ExitCodeDone);
}

}  // namespace

bool TakeOverVersionRun(std::unique_ptr<FlasherProgram>& program) {
  // Reset first: when this returns false, VersionRunActive is false too and program still belongs
  // to the caller.
  gVersionRun = UnseenRun{};
  if (!RequestedSwitches().version) return false;
  BeginUnseenRun(gVersionRun, RunMode::VersionOnly, std::move(program));
  os::SuppressSystemErrorBoxes();
  // From the message loop: a program started hidden by a deployment tool is never activated.
  forms::App().QueueEvent(Run);
  // program was moved from above, so the object is reached through gVersionRun from here on.
  FlasherProgram& flasher = *gVersionRun.program;
  LoadSettingsReportingErrors(flasher);
  const FlasherProgram::SettingsState settings = flasher.Settings();
  // Written back, the file would be made anew from the values read, not left as it was.
  flasher.KeepSettingsFileAsRead();
  // EndNotRead does not return, so KeepSettingsFileAsRead has to come before both checks.
  if (!settings.read) EndNotRead(L"uiset.ini missing or unreadable");
  if (!settings.complete) EndNotRead(L"uiset.ini unusable: a value is missing or not an integer");
  return true;
}

bool VersionRunActive() { return gVersionRun.active; }

void VersionRunEnding() {
  if (!gVersionRun.active || gVersionRun.logged) return;
  FinishLog(gPortAccess.PortDriverOpen ? L"version not read: ended before the readout"
                                       : L"version not read: port I/O library not usable",
            ExitCodeFlashFailed);
}
