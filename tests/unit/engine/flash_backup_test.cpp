// The opt-in backup: what the run will erase is copied before the first erase, and a copy
// that cannot be made whole ends the run with nothing erased.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine_fixture.h"
#include "flasher/engine/flash_procedure.h"
#include "flasher/engine/flash_run_record.h"
#include "flasher/engine/flash_run_state.h"
#include "status_lines_window.h"
#include "tests/unit/sample_image.h"

namespace enginetest {
namespace {

class FlashBackupTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() / (std::string("kf-backup-") + test->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    if (gFlashRun.ImageFile) std::fclose(gFlashRun.ImageFile);
    gFlashRun.ImageFile = nullptr;
    std::filesystem::remove_all(folder_);
    EngineTest::TearDown();
  }

  // A notebook whose flash holds bytes of its own, and an image of 2 banks and 10 bytes.
  void BootWithOldFlash(const sim::NotebookConfig& config = {}) {
    Boot(config);
    Notebook().EnableTrace(false);
    const std::vector<uint8_t> old = SampleImage(static_cast<uint32_t>(Notebook().Flash().size()), 3);
    std::copy(old.begin(), old.end(), Notebook().Flash().begin());
    oldFlash_ = Notebook().Flash();
    const std::vector<uint8_t> image = SampleImage(2 * BankSize + 10);
    gFlashRun.ImageFile = std::tmpfile();
    std::fwrite(image.data(), 1, image.size(), gFlashRun.ImageFile);
    std::rewind(gFlashRun.ImageFile);
  }

  uint8_t Run() {
    testing::internal::CaptureStdout();
    const uint8_t result = RunFlashProcedure(window_, 0xFE, backup_);
    testing::internal::GetCapturedStdout();
    return result;
  }

  void ExpectNothingErased(const char* what) {
    EXPECT_TRUE(Notebook().Flash() == oldFlash_) << what;
    EXPECT_TRUE(Notebook().KeyboardEnabled()) << what;
    EXPECT_EQ(std::count(window_.lines.begin(), window_.lines.end(), L"Start Block...."), 0) << what;
    EXPECT_EQ(window_.lines.back(), L"Verify Fail!!") << what;
    EXPECT_FALSE(gFlashRunRecord.backupWritten) << what;
  }

  std::filesystem::path folder_;
  std::filesystem::path backup_ = folder_ / "Flash_backup.bin";
  std::vector<uint8_t> oldFlash_;
  StatusLinesWindow window_;
};

TEST_F(FlashBackupTest, BackupHoldsTheOldFlashOverTheErasedBanks) {
  BootWithOldFlash();
  EXPECT_EQ(Run(), 1);
  std::ifstream file(backup_, std::ios::binary);
  const std::vector<uint8_t> written{std::istreambuf_iterator<char>(file), {}};
  EXPECT_TRUE(written == std::vector<uint8_t>(oldFlash_.begin(), oldFlash_.begin() + 3 * BankSize))
      << "three banks, " << written.size() << " bytes written";
  const auto backupLine = std::find(window_.lines.begin(), window_.lines.end(), L"Backup....");
  EXPECT_EQ(backupLine, window_.lines.begin() + 2) << "after the handshake texts";
  EXPECT_EQ(std::find(window_.lines.begin(), window_.lines.end(), L"Start Block...."), backupLine + 1);
  EXPECT_TRUE(gFlashRunRecord.backupWritten);
}

TEST_F(FlashBackupTest, BackupThatCannotBeMadeWholeEndsTheRunBeforeAnyErase) {
  struct Case {
    const char* name;
    int ecStopsAfterCommandWrites;
    bool fileIsAFolder;
    const wchar_t* shown;
    bool flashModeLeft;  // nothing more is sent to an EC that stopped answering
  };
  const Case cases[] = {
      {"file cannot be written", -1, true, BackupNotWrittenText, true},
      {"EC stops answering during the read", 3000, false, EcTimeoutText, false},
  };
  for (const Case& c : cases) {
    backup_ = folder_ / c.name / "Flash_backup.bin";
    std::filesystem::create_directories(c.fileIsAFolder ? backup_ : backup_.parent_path());
    sim::NotebookConfig config;
    config.faults.ecStopsAfterCommandWrites = c.ecStopsAfterCommandWrites;
    config.accessCostUs = 50;
    window_ = StatusLinesWindow{};
    BootWithOldFlash(config);
    EXPECT_EQ(Run(), 0) << c.name;
    const auto shown = std::find(window_.lines.begin(), window_.lines.end(), c.shown);
    EXPECT_NE(shown, window_.lines.end()) << c.name;
    ExpectNothingErased(c.name);
    EXPECT_EQ(Notebook().InFlashMode(), !c.flashModeLeft) << c.name;
    EXPECT_EQ(std::filesystem::is_regular_file(backup_), false) << c.name << ": no partial copy is left";
    std::fclose(gFlashRun.ImageFile);
    gFlashRun.ImageFile = nullptr;
  }
}

}  // namespace
}  // namespace enginetest
