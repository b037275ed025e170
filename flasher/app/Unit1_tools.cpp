// The manual tools: choose an image, flash it, and the byte sums of the image's and the
// flash's first 64 KB bank.
#include <cstdio>
#include <optional>
#include <string>

#include "deployment/run_log.h"
#include "flasher/app/Unit1.h"
#include "flasher/app/main_window_flash_view.h"
#include "flasher/app/narrow_text.h"
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_procedure.h"
#include "flasher/engine/flash_run_record.h"
#include "flasher/engine/flash_run_scope.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/image_copy.h"
#include "flasher/engine/image_size.h"
#include "flasher/engine/spi_flash_ops.h"
#include "platform/forms/message_box.h"
#include "protocol/ec_channel.h"

namespace {

constexpr uint32_t kBlankBankSum = BankSize * 0xFF;
constexpr const wchar_t* kImageTooLargeBox = L"Bin file larger than 16MB!!";
constexpr const wchar_t* kImageNotReadBox = L"Not get BIN FILE!";

std::wstring Decimal(uint32_t sum) {
  wchar_t buffer[16];
  std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%i", static_cast<int>(sum));
  return buffer;
}

// The path the window shows, as the file functions take it.
std::optional<std::string> ChosenImagePath(const TForm1& window) { return NarrowText(window.Lbl_FilePath->Caption()); }

// True when the file opens and a run would refuse its size; one that does not open is left
// to the tool that reads it.
bool SizeRefused(const std::wstring& path) {
  FlashRunScope scope;
  return scope.OpenImage(NarrowText(path)) && !FlashableImageSize(gFlashRun.ImageFile);
}

// How the flash checksum went: whether the EC took flash mode, and the time-out, if any,
// that cut the read short.
struct RomChecksumOutcome {
  bool entered = false;
  RunTimeout timeout = RunTimeout::None;
};

// The byte sum of the flash's first bank, read with the keyboard off and shown. After a
// time-out the sum holds bytes that the EC or a busy flash never gave: the label keeps its
// text and the status line names the time-out.
RomChecksumOutcome ReadRomChecksum(TForm1& window) {
  FlashRunScope scope;
  scope.TurnKeyboardOff();
  uint8_t answer = 0;
  if (!EnterFlashMode(&answer)) return {};
  gFlashRunRecord.flashModeEntered = true;
  SpiUnprotect();
  SpiReadChecksum(0, 0, 0);
  if (EcSendCommand(EcCmdRomChecksumEnd)) gFlashRunRecord.endCommandSent = EcCmdRomChecksumEnd;
  if (RunTimedOut()) {
    gFlashRunRecord.romSumCutShort = true;
    ReportStatus(TimeoutStatusText(gRunFailure.Timeout));
  } else {
    window.Lbl_ROM_check->SetCaption(Decimal(gFlashRun.RomChecksum));
  }
  return {true, gRunFailure.Timeout};
}

// The run log's result for the flash checksum.
const wchar_t* RomChecksumResult(const RomChecksumOutcome& outcome) {
  if (!outcome.entered) return L"EC ACK Fail";
  switch (outcome.timeout) {
    case RunTimeout::None:
      return L"sum read";
    case RunTimeout::FlashStaysBusy:
      return L"flash stays busy";
    case RunTimeout::EcNotAnswering:
      return L"EC not answering";
  }
  return L"sum read";
}

}  // namespace

void TForm1::Btn_loadFILEClick(forms::Control*) {
  if (!OpenDialog1.Execute()) return;
  if (SizeRefused(OpenDialog1.FileName())) {
    forms::ShowMessage(kImageTooLargeBox);
    return;
  }
  Lbl_FilePath->SetCaption(OpenDialog1.FileName());
  Lbl_status->SetCaption(L"Ready");
  ProgressBar1->SetPosition(0);
  Lbl_Process->SetCaption(L"0");
}

void TForm1::Btn_FlashClick(forms::Control*) {
  forms::ShowMessage(L"Please save the document is in use and turn off the use of the program before Flash EC!!");
  FlashRunScope scope;
  if (!scope.OpenImage(ChosenImagePath(*this))) {
    forms::ShowMessage(L"Can't read Bin file!!");
    return;
  }
  Btn_Flash->SetEnabled(false);
  Btn_loadFILE->SetEnabled(false);
  Memo_status->Clear();
  Btn_ClsWinClick(this);
  RunLogEntry log = StartRunLog(RunMode::Manual);
  log.imageName = Lbl_FilePath->Caption();
  log.result = FlashOnMainWindow(*this, log, KitImages::ListedOrRecordedBackup) == 1 ? L"PASS" : L"Fail";
  FinishRunLog(log);
  Btn_Flash->SetEnabled(true);
  Btn_loadFILE->SetEnabled(true);
  Btn_openwinClick(this);
}

void TForm1::Btn_get_checksun_BINClick(forms::Control*) {
  gFlashRun.BinChecksum = 0;
  FlashRunScope scope;
  if (!scope.OpenImage(ChosenImagePath(*this))) {
    forms::ShowMessage(kImageNotReadBox);
    return;
  }
  switch (ReadWholeImage(gFlashRun.ImageFile, gFlashRun.Image)) {
    case ImageCopyResult::Read:
      break;
    case ImageCopyResult::TooLarge:
      forms::ShowMessage(kImageTooLargeBox);
      return;
    case ImageCopyResult::Unreadable:
      forms::ShowMessage(kImageNotReadBox);
      return;
  }
  scope.AllocateBankHalves();
  // An empty file loads nothing: the sum is then that of a blank bank.
  if (gFlashRun.Image.empty()) {
    gFlashRun.BinChecksum = kBlankBankSum;
  } else {
    LoadNextBank(0);
  }
  Lbl_BIN_check->SetCaption(Decimal(gFlashRun.BinChecksum));
}

void TForm1::Btn_get_checksun_ROMClick(forms::Control*) {
  gFlashRun.RomChecksum = 0;
  RunLogEntry log = StartRunLog(RunMode::RomTool);
  const RomChecksumOutcome outcome = ReadRomChecksum(*this);
  log.result = RomChecksumResult(outcome);
  FinishRunLog(log);
  if (!outcome.entered) forms::ShowMessage(L"EC ACK Fail !");
}
