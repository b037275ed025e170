#include "flasher/app/auto_flash.h"

#include "flasher/app/Unit1.h"
#include "flasher/app/main_window_flash_view.h"
#include "flasher/app/narrow_text.h"
#include "flasher/app/result_files.h"
#include "flasher/engine/flash_run_scope.h"
#include "platform/forms/message_box.h"

bool AutoFlashRun(TForm1& window) {
  const std::wstring imageName = window.UiSettings.BinName + L".Bin";
  FlashRunScope scope;
  if (!scope.OpenImage(NarrowText(imageName))) {
    forms::ShowMessage(L"Can't read Bin file!!");
    return false;
  }
  window.Lbl_FilePath->SetCaption(L"USE " + imageName);
  window.Btn_Flash->SetEnabled(false);
  window.Btn_loadFILE->SetEnabled(false);
  window.Memo_status->Clear();
  const bool flashed = FlashOnMainWindow(window) == 1;
  const bool logged = WriteFlashLog(flashed);
  window.Btn_Flash->SetEnabled(true);
  window.Btn_loadFILE->SetEnabled(true);
  return flashed && logged;
}
