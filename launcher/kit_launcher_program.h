#pragma once
// The launcher's steps as the deployment modes drive them.
#include "deployment/launcher_modes.h"

class KitLauncherProgram final : public LauncherProgram {
 public:
  std::optional<Refusal> IdentifyUpdate() override;
  std::optional<Refusal> RecordImageName() override;
  std::string ChosenImage() const override;
  ProgramRun RunFlasherToEnd(const std::wstring& parameters) override;
  std::string FlasherName() const override;
};
