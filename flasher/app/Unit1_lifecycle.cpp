// The window's creation, first activation and destruction: settings, port library, chip
// ID and version at start-up; the power warning, the automatic flash and the version-only
// run at activation; settings, version file and port library at shutdown.
#include <memory>

#include "deployment/exit_codes.h"
#include "deployment/flasher_modes.h"
#include "deployment/run_log.h"
#include "flasher/app/Unit1.h"
#include "flasher/app/Unit1_setting_page.h"
#include "flasher/app/auto_flash.h"
#include "flasher/app/ec_version_reader.h"
#include "flasher/app/result_files.h"
#include "flasher/app/settings_file.h"
#include "flasher/app/super_io_config.h"
#include "flasher/app/window_flasher_program.h"
#include "flasher/engine/port_access.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/os/process_exit.h"

namespace {

constexpr const wchar_t* kPowerWarningText =
    L"Don't touch peripheral device or Remove AC power while EC Update processing!!";
constexpr const wchar_t* kPowerWarningCaption = L"Velmar EC Update";
constexpr int32_t kVersionOnlyRun = 2;

void ShowOpaqueWithTaskbarButton(TForm1& window) {
  window.SetAlphaBlendValue(255);
  forms::App().SetWindowExStyle(forms::kExStyleAppWindow);
}

}  // namespace

void TForm1::FormCreate(forms::Control*) {
  startedAtCreation_ = StartRunLog(RunMode::VersionOnly);
  if (!deployment::TakeOverStart(std::make_unique<WindowFlasherProgram>(*this))) LoadSettings(*this);
  InstallPortLibrary();
  OpenPortLibrary();
  Lbl_chip->SetCaption(ChipIdText(ReadChipId()));
  TakeChannelPortsFromFields(*this);
  ShowEcVersion(*this);
}

void TForm1::FormActivate(forms::Control*) {
  // Only the first activation runs these steps: the window regaining the focus from one of
  // our own message boxes must not warn again or start a second run.
  if (activationDone_) return;
  activationDone_ = true;
  if (deployment::RunsThisStart()) return;

  forms::App().SetWindowExStyle(forms::kExStyleToolWindow);
  if (UiSettings.WarringShow) {
    forms::ShowMessage(kPowerWarningText, kPowerWarningCaption, forms::MessageIcon::Warning);
  }
  if (UiSettings.AutoFlash) {
    if (UiSettings.SilentRun) {
      forms::App().HideWindow();
      SetVisible(false);
    } else {
      ShowOpaqueWithTaskbarButton(*this);
    }
    Btn_ClsWinClick(this);
    os::OrderlyExit(AutoFlashRun(*this) ? ExitCodeDone : ExitCodeFlashFailed);
  }
  ShowOpaqueWithTaskbarButton(*this);
  if (UiSettings.FwVersionShow == kVersionOnlyRun) {
    RunLogEntry& log = startedAtCreation_;
    log.version = Lbl_FW_ver->Caption();
    log.result = L"version read";
    log.exitCode = 0;
    FinishRunLog(log);
    os::OrderlyExit(0);
  }
}

void TForm1::FormDestroy(forms::Control*) {
  SaveSettings(*this);
  ShowEcVersion(*this);
  WriteEcVersionFile(Lbl_FW_ver->Caption());
  ClosePortLibrary();
  deployment::ProgramEnding();
}
