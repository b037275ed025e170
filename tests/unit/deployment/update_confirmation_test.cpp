// Quillon /silent counts a verified update done only once the notebook shows its row's
// target, read again while the EC restarts (a bounded time, in steps); otherwise 32, and the
// image is recorded as not confirmed so that /silent does not flash it there again.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "deployment/exit_codes.h"
#include "deployment/modes/machine_record.h"
#include "platform/os/clock.h"
#include "platform/os/machine_store.h"
#include "platform/os/sha256.h"
#include "tests/unit/deployment/launcher_mode_fixture.h"

namespace {

const std::string kImage = "image bytes";

// The EC shows the old version for this many readouts after the flash, then `after`.
struct RestartingLauncher : FakeLauncher {
  int slowReadouts = 0;
  std::string after = "3.41";
  bool flashed = false;
  ProgramRun RunFlasherToEnd(const std::wstring& parameters) override {
    flashed = true;
    return FakeLauncher::RunFlasherToEnd(parameters);
  }
  ProgramRun RunFlasherQuietlyToEnd(const std::wstring& parameters) override {
    if (flashed) versionFile = slowReadouts-- > 0 ? "3.30" : after;
    return FakeLauncher::RunFlasherQuietlyToEnd(parameters);
  }
};

RestartingLauncher Launcher(int slowReadouts, const std::string& after) {
  RestartingLauncher launcher;
  launcher.target = "3.41";
  launcher.showsTargetAfterFlash = false;
  launcher.slowReadouts = slowReadouts;
  launcher.after = after;
  return launcher;
}

using UpdateConfirmationTest = LauncherModeTest;

TEST_F(UpdateConfirmationTest, VerifiedUpdateEndsWellOnlyOnceTheNotebookShowsTheTarget) {
  std::ofstream(dir_ / "R341.Bin", std::ios::binary) << kImage;
  const std::string sha256 = os::Sha256Hex(reinterpret_cast<const uint8_t*>(kImage.data()), kImage.size());
  struct Case {
    const char* what;
    int slowReadouts;
    std::string after;
    uint32_t flasherCode;
    int code;
    size_t readoutsAfter;
  };
  const Case cases[] = {
      {"shows the target at once", 0, "3.41", 0, 0, 1},
      {"comes back on the last step", 5, "3.41", 0, 0, 6},
      {"restart code passed on once confirmed", 2, "3.41", 3010, 3010, 3},
      {"never comes back", 6, "3.41", 0, ExitCodeNotConfirmed, 6},
      {"shows another version", 0, "3.40", 0, ExitCodeNotConfirmed, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    os::SetMachineStore({});
    RestartingLauncher launcher = Launcher(c.slowReadouts, c.after);
    launcher.flasherRun = {true, c.flasherCode};
    const uint64_t startUs = os::VirtualClockUs();
    EXPECT_EQ(Run(launcher, {L"/silent"}), c.code);
    const auto flash = std::find(launcher.steps.begin(), launcher.steps.end(), "flasher /unattended");
    ASSERT_NE(flash, launcher.steps.end());
    EXPECT_EQ(static_cast<size_t>(launcher.steps.end() - flash - 1), c.readoutsAfter);
    EXPECT_LE(os::VirtualClockUs() - startUs, 10'000'000u) << "the wait is bounded";
    const MachineRecord record = ReadMachineRecord();
    if (c.code == ExitCodeNotConfirmed) {
      EXPECT_FALSE(record.confirmedVersion);
      ASSERT_TRUE(record.unconfirmed);
      EXPECT_EQ(record.unconfirmed->sha256, sha256);
      EXPECT_NE(output_.find("not 3.41; exit code 32"), std::string::npos) << output_;
    } else {
      EXPECT_EQ(record.confirmedVersion, "3.41");
      ASSERT_TRUE(record.confirmed);
      EXPECT_EQ(record.confirmed->image, "R341.Bin");
      EXPECT_EQ(record.confirmed->sha256, sha256);
    }
  }
}

// The detection record holds for a notebook that needed nothing, too: a tool that ran the
// install once must then detect it.
TEST_F(UpdateConfirmationTest, ANotebookFoundCurrentIsRecordedAsConfirmed) {
  std::ofstream(dir_ / "R341.Bin", std::ios::binary) << kImage;
  RestartingLauncher launcher = Launcher(0, "3.41");
  launcher.versionFile = "3.41";
  EXPECT_EQ(Run(launcher, {L"/silent"}), ExitCodeAlreadyCurrent);
  const MachineRecord record = ReadMachineRecord();
  EXPECT_EQ(record.confirmedVersion, "3.41");
  ASSERT_TRUE(record.confirmed);
  EXPECT_EQ(record.confirmed->sha256, os::Sha256Hex(reinterpret_cast<const uint8_t*>(kImage.data()), kImage.size()));
}

// A kit whose target the image never shows would flash a fleet on every run.
TEST_F(UpdateConfirmationTest, AnImageThatVerifiedButWasNotConfirmedIsFlashedAgainOnlyWhenForced) {
  std::ofstream(dir_ / "R341.Bin", std::ios::binary) << kImage;
  RestartingLauncher first = Launcher(0, "3.40");
  ASSERT_EQ(Run(first, {L"/silent"}), ExitCodeNotConfirmed);

  RestartingLauncher again = Launcher(0, "3.40");
  again.versionFile = "3.40";
  EXPECT_EQ(Run(again, {L"/silent"}), ExitCodeNotConfirmed);
  EXPECT_EQ(again.steps, (std::vector<std::string>{"identify", "check flasher", "quiet flasher /version"}));

  std::ofstream(dir_ / "R341.Bin", std::ios::binary) << kImage << "changed";
  RestartingLauncher otherImage = Launcher(0, "3.41");
  EXPECT_EQ(Run(otherImage, {L"/silent"}), 0) << "another image is flashed";

  std::ofstream(dir_ / "R341.Bin", std::ios::binary) << kImage;
  ASSERT_EQ(Run(first, {L"/silent"}), ExitCodeNotConfirmed);
  RestartingLauncher forced = Launcher(0, "3.41");
  EXPECT_EQ(Run(forced, {L"/silent", L"/force"}), 0);
  EXPECT_TRUE(forced.flashed);
  EXPECT_FALSE(ReadMachineRecord().unconfirmed) << "a confirmed update takes the mark away";
}

}  // namespace
