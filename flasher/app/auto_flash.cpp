#include "flasher/app/auto_flash.h"

#include <cstdio>

#include "flasher/app/Unit1.h"
#include "flasher/app/main_window_flash_view.h"
#include "flasher/app/narrow_text.h"
#include "flasher/app/result_files.h"
#include "flasher/engine/flash_run_state.h"
#include "platform/forms/message_box.h"

bool AutoFlashRun(TForm1& window) {
  const std::wstring imageName = window.UiSettings.BinName + L".Bin";
  const std::optional<std::string> fileName = NarrowText(imageName);
  std::FILE* image = fileName ? std::fopen(fileName->c_str(), "rb") : nullptr;
  if (image == nullptr) {
    forms::ShowMessage(L"Can't read Bin file!!");
    return false;
  }
  window.Lbl_FilePath->SetCaption(L"USE " + imageName);
  gFlashRun.ImageFile = image;
  window.Btn_Flash->SetEnabled(false);
  window.Btn_loadFILE->SetEnabled(false);
  window.Memo_status->Clear();
  const bool flashed = FlashOnMainWindow(window) == 1;
  std::fclose(image);
  gFlashRun.ImageFile = nullptr;
  const bool logged = WriteFlashLog(flashed);
  window.Btn_Flash->SetEnabled(true);
  window.Btn_loadFILE->SetEnabled(true);
  return flashed && logged;
}
