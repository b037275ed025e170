// The manual tools: choose an image, flash it, and the byte sums of the image's and the
// flash's first 64 KB bank.
#include <cstdio>
#include <memory>

#include "flasher/app/Unit1.h"
#include "flasher/app/main_window_flash_view.h"
#include "flasher/app/narrow_text.h"
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_procedure.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/keyboard_gate.h"
#include "flasher/engine/spi_flash_ops.h"
#include "platform/forms/message_box.h"
#include "protocol/ec_channel.h"
#include "protocol/kbc8042.h"

namespace {

std::wstring Decimal(uint32_t sum) {
  wchar_t buffer[16];
  std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%i", static_cast<int>(sum));
  return buffer;
}

// The file whose path the window shows; nullptr when it cannot be opened.
std::FILE* OpenChosenImage(const TForm1& window) {
  const std::optional<std::string> path = NarrowText(window.Lbl_FilePath->Caption());
  return path ? std::fopen(path->c_str(), "rb") : nullptr;
}

}  // namespace

void TForm1::Btn_loadFILEClick(forms::Control*) {
  if (!OpenDialog1.Execute()) return;
  Lbl_FilePath->SetCaption(OpenDialog1.FileName());
  Lbl_status->SetCaption(L"Ready");
  ProgressBar1->SetPosition(0);
  Lbl_Process->SetCaption(L"0");
}

void TForm1::Btn_FlashClick(forms::Control*) {
  forms::ShowMessage(L"Please save the document is in use and turn off the use of the program before Flash EC!!");
  std::FILE* image = OpenChosenImage(*this);
  if (image == nullptr) {
    forms::ShowMessage(L"Can't read Bin file!!");
    return;
  }
  gFlashRun.ImageFile = image;
  Btn_Flash->SetEnabled(false);
  Btn_loadFILE->SetEnabled(false);
  Memo_status->Clear();
  Btn_ClsWinClick(this);
  RunFlashProcedure(*this);
  std::fclose(image);
  gFlashRun.ImageFile = nullptr;
  Btn_Flash->SetEnabled(true);
  Btn_loadFILE->SetEnabled(true);
  Btn_openwinClick(this);
}

void TForm1::Btn_get_checksun_BINClick(forms::Control*) {
  gFlashRun.BinChecksum = 0;
  std::FILE* image = OpenChosenImage(*this);
  if (image == nullptr) {
    forms::ShowMessage(L"Not get BIN FILE!");
    return;
  }
  for (auto& half : gFlashRun.FlashImage) half = std::make_unique<uint8_t[]>(HalfSize);
  gFlashRun.ImageFile = image;
  // An empty file loads nothing: the sum is then that of a blank bank.
  if (!LoadNextBank()) {
    for (auto& half : gFlashRun.FlashImage) std::fill(half.get(), half.get() + HalfSize, 0xFF);
  }
  std::fclose(image);
  gFlashRun.ImageFile = nullptr;
  for (uint32_t i = 0; i < HalfSize; ++i) {
    gFlashRun.BinChecksum += gFlashRun.FlashImage[0][i];
    gFlashRun.BinChecksum += gFlashRun.FlashImage[1][i];
  }
  Lbl_BIN_check->SetCaption(Decimal(gFlashRun.BinChecksum));
  for (auto& half : gFlashRun.FlashImage) half.reset();
}

void TForm1::Btn_get_checksun_ROMClick(forms::Control*) {
  gFlashRun.RomChecksum = 0;
  KbcSendCommand(KbcCmdDisableKeyboard);
  uint8_t answer = 0;
  if (!EnterFlashMode(&answer)) {
    KbcSendCommand(KbcCmdEnableKeyboard);
    forms::ShowMessage(L"EC ACK Fail !");
    return;
  }
  gEcChannel.ByteWaitTimedOut = false;
  gSpiFlash.StatusPollTimedOut = false;
  SpiUnprotect();
  SpiReadChecksum(0, 0, 0);
  EcSendCommand(EcCmdRomChecksumEnd);
  Lbl_ROM_check->SetCaption(Decimal(gFlashRun.RomChecksum));
  KbcSendCommand(KbcCmdEnableKeyboard);
}
