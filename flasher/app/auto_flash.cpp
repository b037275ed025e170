#include "flasher/app/auto_flash.h"

#include "flasher/app/Unit1.h"
#include "flasher/app/main_window_flash_view.h"
#include "flasher/app/narrow_text.h"
#include "flasher/app/result_files.h"
#include "flasher/app/run_log.h"
#include "flasher/engine/flash_run_scope.h"
#include "platform/forms/message_box.h"

bool AutoFlashRun(TForm1& window) {
  const std::wstring imageName = window.UiSettings.BinName + L".Bin";
  RunLogEntry log = StartRunLog(window.UiSettings.SilentRun ? RunMode::AutomaticSilent : RunMode::AutomaticVisible);
  log.imageName = imageName;
  FlashRunScope scope;
  if (!scope.OpenImage(NarrowText(imageName))) {
    forms::ShowMessage(L"Can't read Bin file!!");
    log.result = L"image not opened";
    log.exitCode = 1;
    FinishRunLog(log);
    return false;
  }
  window.Lbl_FilePath->SetCaption(L"USE " + imageName);
  window.Btn_Flash->SetEnabled(false);
  window.Btn_loadFILE->SetEnabled(false);
  window.Memo_status->Clear();
  const bool flashed = FlashOnMainWindow(window) == 1;
  const bool logged = WriteFlashLog(flashed);
  log.result = flashed ? (logged ? L"PASS" : L"PASS, but Flash_log.txt not written") : L"Fail";
  log.exitCode = flashed && logged ? 0 : 1;
  FinishRunLog(log);
  window.Btn_Flash->SetEnabled(true);
  window.Btn_loadFILE->SetEnabled(true);
  return flashed && logged;
}
