/*
 * Lets code that knows only the FlasherProgram interface work a TForm1, which stays an incomplete
 * type here because only a reference is held.
 */
#pragma once
// The flasher's window as the deployment modes drive it.
#include "deployment/flasher_modes.h"

class TForm1;

class WindowFlasherProgram final : public FlasherProgram {
 public:
  explicit WindowFlasherProgram(TForm1& window) : window_(window) {}

  void LoadSettings() override;
  SettingsState Settings() const override;
  void KeepSettingsFileAsRead() override;
  bool RemoveFlashLog() override;
  AutoFlashOutcome FlashNamedImage(RunLogEntry& log, ExitCodeOfOutcome exitCodeOf) override;
  void HideForRun() override;
  std::optional<std::wstring> ReadVersion() override;
  bool WriteVersionFile(const std::wstring& label) override;

 private:
  // Not owned: the form must outlive this object.
  TForm1& window_;
};
