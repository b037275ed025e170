/*
 * Declares the adapter between the deployment code's launcher interface and the launcher's own
 * functions; apart from the held flasher, its state lives in the launcher's globals.
 */
#pragma once
// The launcher's steps as the deployment modes drive them.
#include <memory>

#include "deployment/launcher_modes.h"
#include "launcher/held_kit_file.h"

class KitLauncherProgram final : public LauncherProgram {
 public:
  std::optional<Refusal> IdentifyUpdate() override;
  std::optional<Refusal> CheckFlasher() override;
  std::optional<Refusal> RecordImageName() override;
  std::string ChosenImage() const override;
  std::optional<std::string> TargetVersion() const override;
  MachineCodes Codes() const override;
  ProgramRun RunFlasherToEnd(const std::wstring& parameters) override;
  ProgramRun RunFlasherQuietlyToEnd(const std::wstring& parameters) override;
  std::optional<std::string> VersionFileLine() const override;
  std::string FlasherName() const override;

 private:
  // Empty until CheckFlasher, then held for this object's lifetime, so that the file checked is
  // the file run.
  std::unique_ptr<HeldKitFile> heldFlasher_;
};
