#pragma once
// The launcher's deployment modes driven through a scripted launcher: each step it is asked
// for is recorded, and its answers are fields a test sets. The fixture gives each test its
// own program folder and temporary folder (where the one-flasher guard lives natively), so
// tests running at the same time on one host do not meet.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "deployment/launcher_modes.h"

struct FakeLauncher : LauncherProgram {
  std::optional<Refusal> identifyRefusal;
  std::optional<Refusal> checkRefusal;
  std::optional<Refusal> recordRefusal;
  std::string imageOnIdentify = "R341";
  std::optional<std::string> target;
  MachineCodes codes{"3D52", "KR2R"};
  ProgramRun versionRun{true, 0};
  std::optional<std::string> versionFile = "3.30";
  ProgramRun flasherRun{true, 0};
  // After a flasher run that ends with 0, the notebook's readout works and shows its row's
  // target, as a real EC shows the version its flash now holds.
  bool showsTargetAfterFlash = true;
  std::string image;
  std::vector<std::string> steps;
  // Whether another could take the one-flasher guard while uiset.ini was written, and as the
  // flasher started.
  std::optional<bool> guardFreeAtRecord;
  std::optional<bool> guardFreeAtFlasher;

  std::optional<Refusal> IdentifyUpdate() override;
  std::optional<Refusal> CheckFlasher() override;
  std::optional<Refusal> RecordImageName() override;
  std::string ChosenImage() const override { return image; }
  std::optional<std::string> TargetVersion() const override { return image.empty() ? std::nullopt : target; }
  MachineCodes Codes() const override { return codes; }
  ProgramRun RunFlasherToEnd(const std::wstring& parameters) override;
  ProgramRun RunFlasherQuietlyToEnd(const std::wstring& parameters) override;
  std::optional<std::string> VersionFileLine() const override { return versionFile; }
  std::string FlasherName() const override { return "KorrinFlash.exe"; }
};

class LauncherModeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the launcher's mode with these arguments; its standard output goes to output_.
  int Run(FakeLauncher& launcher, const std::vector<std::wstring>& arguments);
  // The log the last run writes: KorrinFlash.log, or for /check the detection runs' log.
  std::string Log() const;
  // The block's lines from its Mode line on: time, version and computer vary.
  std::string BlockFromMode() const;

  std::filesystem::path dir_;
  std::string previousTmp_;
  std::string output_;
  std::string logName_;
};
