/*
 * Carries a run without a user from window creation to its exit code. BeginUnattendedRun comes
 * first and sends box texts to standard output and the log entry; LoadSettingsOrEndUnattendedRun
 * then ends the process if the settings cannot drive a flash, and RunUnattendedFlash does the
 * flash. gUnattendedRun is shared by all steps, and its logged flag keeps
 * LogUnattendedRunEndedEarly from adding a second block.
 */
#include "flasher/app/unattended_run.h"

#include <cstdio>

#include "deployment/exit_codes.h"
#include "flasher/app/Unit1.h"
#include "flasher/app/auto_flash.h"
#include "flasher/app/result_files.h"
#include "flasher/app/settings_file.h"
#include "flasher/engine/port_access.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/os/process_exit.h"
#include "platform/os/program_switch.h"
#include "platform/os/system_error_boxes.h"

UnattendedRunState gUnattendedRun;

namespace {

constexpr const wchar_t* kFlashLogStaysText = L"Flash_log.txt of an earlier run cannot be removed, nothing flashed";

// Flushed at once: a tool that watches the output sees the text while a flash still runs.
void ShowUnattended(const std::wstring& text) {
  gUnattendedRun.log.messages.push_back(text);
  std::fputs((Utf8(text) + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void FinishLog(const std::wstring& result, int exitCode) {
  RunLogEntry& log = gUnattendedRun.log;
  log.result = result;
  log.exitCode = exitCode;
  FinishRunLog(log);
  // Marks the block as written, so the code at the window's destruction does not log the run
  // again.
  gUnattendedRun.logged = true;
}

// Empty when the settings can drive a flash.
std::wstring SettingsFault(const TForm1& window) {
  if (!gSettingsFile.SettingsLoaded) return L"uiset.ini missing or unreadable";
  if (!gSettingsFile.LoadCompleted) return L"uiset.ini unusable: a value is missing or not an integer";
  // A file that ends before its BinName line raises no error, because ReadSettingValue returns an
  // empty string at the end of the file. The load then counts as complete, and only this test
  // finds the gap.
  if (window.UiSettings.BinName.empty()) return L"uiset.ini unusable: BinName is empty";
  return L"";
}

int ExitCodeOf(AutoFlashOutcome outcome) {
  switch (outcome) {
    case AutoFlashOutcome::ImageUnreadable:
      return ExitCodeImageUnreadable;
    case AutoFlashOutcome::Failed:
      return ExitCodeFlashFailed;
    // A flash that passed keeps the code for done even when its Flash_log.txt could not be
    // written.
    case AutoFlashOutcome::PassedWithoutFlashLog:
    case AutoFlashOutcome::Passed:
      return ExitCodeDone;
  }
  return ExitCodeFlashFailed;
}

}  // namespace

bool UnattendedRequested() { return os::HasProgramSwitch(L"unattended"); }

void BeginUnattendedRun() {
  gUnattendedRun = UnattendedRunState{};
  gUnattendedRun.active = true;
  // Must come before the boxes are redirected: ShowUnattended appends to this entry, and assigning
  // it later would drop the texts collected so far.
  gUnattendedRun.log = StartRunLog(RunMode::Unattended);
  forms::SendBoxesTo(ShowUnattended);
  os::SuppressSystemErrorBoxes();
  if (RemoveFlashLog()) return;
  // An old "PASS" that stays would pass for this run's result: nothing is flashed.
  std::fputs((Utf8(kFlashLogStaysText) + "\n").c_str(), stdout);
  std::fflush(stdout);
  // The reason was printed directly and not through ShowUnattended, so the block has it once, as
  // its result. The block is written before the exit call, which ends the process.
  FinishLog(kFlashLogStaysText, ExitCodeFlashLogNotRemovable);
  os::OrderlyExit(ExitCodeFlashLogNotRemovable);
}

void LoadSettingsOrEndUnattendedRun(TForm1& window) {
  // A conversion error is reported and goes no further; LoadCompleted is then still false, which
  // SettingsFault turns into the reason for ending the run.
  try {
    LoadSettings(window);
  } catch (const forms::Error& error) {
    forms::App().ShowException(error);
  }
  const std::wstring fault = SettingsFault(window);
  if (fault.empty()) return;
  // Written back, a file short of its BinName line would gain lines it never held.
  gSettingsFile.LoadCompleted = false;
  FinishLog(fault, ExitCodeSettingsUnusable);
  os::OrderlyExit(ExitCodeSettingsUnusable);
}

int RunUnattendedFlash(TForm1& window) {
  // The same mapping is handed to the flash and used for the return value, so both give one code
  // for one outcome.
  const AutoFlashOutcome outcome = FlashNamedImage(window, gUnattendedRun.log, ExitCodeOf);
  gUnattendedRun.logged = true;
  return ExitCodeOf(outcome);
}

void LogUnattendedRunEndedEarly() {
  if (!gUnattendedRun.active || gUnattendedRun.logged) return;
  // Without an open port driver the library is named as the cause; either way the run counts as a
  // failed flash.
  FinishLog(gPortAccess.PortDriverOpen ? L"ended before the flash" : L"port I/O library not usable",
            ExitCodeFlashFailed);
}

// A message loop that ends in an unattended run means that no flash took place, so 0 must not be
// returned as if it had passed.
int ExitCodeAfterMessageLoop() { return gUnattendedRun.active ? ExitCodeFlashFailed : 0; }
