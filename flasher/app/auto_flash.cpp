/*
 * Carries one automatic flash from the image name in the settings to an exit code. AutoFlashRun
 * starts the log entry and supplies the mapping from outcome to code; FlashNamedImage opens the
 * image, flashes through the main window and finishes the entry on both of its return paths. The
 * same entry is passed to the flash by reference, and its kitMismatch flag afterwards shapes both
 * the result text and the outcome.
 */
#include "flasher/app/auto_flash.h"

#include "deployment/exit_codes.h"
#include "deployment/run_log.h"
#include "flasher/app/Unit1.h"
#include "flasher/app/main_window_flash_view.h"
#include "flasher/app/narrow_text.h"
#include "flasher/app/result_files.h"
#include "flasher/engine/flash_run_scope.h"
#include "platform/forms/message_box.h"

namespace {

void FinishRun(RunLogEntry& log, AutoFlashOutcome outcome, ExitCodeOfOutcome exitCodeOf) {
  log.exitCode = exitCodeOf(outcome);
  FinishRunLog(log);
}

// The mismatch is tested before the failure, so a refused image is reported as ImageNotOfKit and
// not as Failed.
AutoFlashOutcome Outcome(const RunLogEntry& log, bool flashed, bool logged) {
  if (log.kitMismatch) return AutoFlashOutcome::ImageNotOfKit;
  if (!flashed) return AutoFlashOutcome::Failed;
  return logged ? AutoFlashOutcome::Passed : AutoFlashOutcome::PassedWithoutFlashLog;
}

}  // namespace

AutoFlashOutcome FlashNamedImage(TForm1& window, RunLogEntry& log, ExitCodeOfOutcome exitCodeOf) {
  const std::wstring imageName = window.UiSettings.BinName + L".Bin";
  log.imageName = imageName;
  FlashRunScope scope;
  if (!scope.OpenImage(NarrowText(imageName))) {
    forms::ShowMessage(L"Can't read Bin file!!");
    log.result = L"image not opened";
    FinishRun(log, AutoFlashOutcome::ImageUnreadable, exitCodeOf);
    return AutoFlashOutcome::ImageUnreadable;
  }
  window.Lbl_FilePath->SetCaption(L"USE " + imageName);
  // Disabled only after the image has opened, so the early return above has nothing to restore.
  window.Btn_Flash->SetEnabled(false);
  window.Btn_loadFILE->SetEnabled(false);
  window.Memo_status->Clear();
  const bool flashed = FlashOnMainWindow(window, log) == 1;
  const bool logged = WriteFlashLog(flashed);
  log.result = flashed ? (logged ? L"PASS" : L"PASS, but Flash_log.txt not written")
                       : (log.kitMismatch ? L"image does not match the update kit, nothing flashed" : L"Fail");
  const AutoFlashOutcome outcome = Outcome(log, flashed, logged);
  FinishRun(log, outcome, exitCodeOf);
  window.Btn_Flash->SetEnabled(true);
  window.Btn_loadFILE->SetEnabled(true);
  return outcome;
}

bool AutoFlashRun(TForm1& window) {
  RunLogEntry log = StartRunLog(window.UiSettings.SilentRun ? RunMode::AutomaticSilent : RunMode::AutomaticVisible);
  const auto exitCodeOf = [](AutoFlashOutcome outcome) {
    // PassedWithoutFlashLog also maps to ExitCodeFlashFailed: a good flash without its log file
    // counts as failed here.
    return outcome == AutoFlashOutcome::Passed ? ExitCodeDone : ExitCodeFlashFailed;
  };
  return FlashNamedImage(window, log, exitCodeOf) == AutoFlashOutcome::Passed;
}
