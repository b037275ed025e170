/*
 * Carries out the deployment modes' requests on the main window, mostly by forwarding them to the
 * flasher's free functions. It keeps no state beyond the window reference: the settings state is
 * put together from gSettingsFile and the window at the moment of the call.
 */
#include "flasher/app/window_flasher_program.h"

#include "flasher/app/Unit1.h"
#include "flasher/app/auto_flash.h"
#include "flasher/app/ec_version_reader.h"
#include "flasher/app/result_files.h"
#include "flasher/app/settings_file.h"
#include "platform/forms/application.h"

void WindowFlasherProgram::LoadSettings() { ::LoadSettings(window_); }

FlasherProgram::SettingsState WindowFlasherProgram::Settings() const {
  return {gSettingsFile.SettingsLoaded, gSettingsFile.LoadCompleted, !window_.UiSettings.BinName.empty()};
}

void WindowFlasherProgram::KeepSettingsFileAsRead() { gSettingsFile.LoadCompleted = false; }

// The leading :: is needed: without it the call would find this member again and recurse without
// end.
bool WindowFlasherProgram::RemoveFlashLog() { return ::RemoveFlashLog(); }

AutoFlashOutcome WindowFlasherProgram::FlashNamedImage(RunLogEntry& log, ExitCodeOfOutcome exitCodeOf) {
  return ::FlashNamedImage(window_, log, exitCodeOf);
}

// As the silent automatic flash hides it before its run.
void WindowFlasherProgram::HideForRun() {
  forms::App().SetWindowExStyle(forms::kExStyleToolWindow);
  forms::App().HideWindow();
  window_.SetVisible(false);
  window_.Btn_ClsWinClick(&window_);
}

std::optional<std::wstring> WindowFlasherProgram::ReadVersion() {
  std::optional<std::wstring> label = ReadEcVersion(window_.UiSettings);
  // When no version could be read, the label keeps its previous caption.
  if (label) window_.Lbl_FW_ver->SetCaption(*label);
  return label;
}

bool WindowFlasherProgram::WriteVersionFile(const std::wstring& label) { return WriteEcVersionFile(label); }
