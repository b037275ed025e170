#include "flasher/app/main_window_flash_view.h"

#include "deployment/flasher_modes.h"
#include "deployment/kit_check.h"
#include "deployment/run_log.h"
#include "flasher/app/Unit1.h"
#include "flasher/app/ec_version_reader.h"
#include "flasher/app/narrow_text.h"
#include "flasher/engine/flash_procedure.h"
#include "platform/forms/message_box.h"
#include "platform/os/program_files.h"
#include "platform/os/while_waiting.h"

namespace {

class MainWindowFlashView : public FlashRunWindow {
 public:
  explicit MainWindowFlashView(TForm1& window) : window_(window) {}

  void SetStatusCaption(const std::wstring& text) override { window_.Lbl_status->SetCaption(text); }
  void RepaintStatusLabel() override { window_.Lbl_status->Repaint(); }
  // The line is taken from the label, so the caption has to be set first.
  void AppendStatusLine() override {
    window_.Memo_status->AddLine(window_.Lbl_status->Caption());
    window_.Memo_status->Repaint();
  }
  void SetProgress(int position) override { window_.ProgressBar1->SetPosition(position); }
  void ShowPercent(const std::wstring& text) override {
    window_.Lbl_Process->SetCaption(text);
    window_.Lbl_Process->Repaint();
  }
  void RepaintWindow() override { window_.Repaint(); }
  void ShowChecksum(const std::wstring& text) override { window_.Lbl_CheckSUM->SetCaption(text); }
  void ShowEcVersion() override { ::ShowEcVersion(window_); }
  void Pause(uint32_t ms) override { os::PauseAnswering(ms); }

 private:
  TForm1& window_;
};

// The image must be one the SHA256SUMS of the program's own folder lists: the current
// directory, where the image usually lies, moves with the open-file dialog. A restore may
// also put back a backup this flasher wrote there, which no list can name ahead.
ImageGate KitImageGate(RunLogEntry& log, KitImages taken) {
  return [&log, taken](const std::vector<uint8_t>& image) {
    const std::string path = NarrowText(log.imageName).value_or("");
    const std::optional<KitFileMismatch> mismatch =
        deployment::CheckKitBytes(os::ProgramFolder(), path, image.data(), image.size());
    if (!mismatch) return true;
    if (taken == KitImages::ListedOrRecordedBackup &&
        deployment::IsRecordedBackup(os::ProgramFolder(), path, image.data(), image.size())) {
      log.recordedBackup = mismatch->file;
      return true;
    }
    log.kitMismatch = mismatch;
    // The name's bytes are the window text's characters, as NarrowText made them.
    std::wstring text;
    for (const char c : deployment::KitMismatchText(*mismatch)) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
    forms::ShowMessage(text);
    return false;
  };
}

}  // namespace

uint8_t FlashOnMainWindow(TForm1& window, RunLogEntry& log, KitImages taken) {
  MainWindowFlashView view(window);
  RunLogWriteAhead writeAhead(log);
  return RunFlashProcedure(view, static_cast<uint8_t>(window.UiSettings.FlashEndCmd), deployment::RequestedBackupFile(),
                           KitImageGate(log, taken));
}
