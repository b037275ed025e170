// The opt-in backup: what the run will erase is copied to a new file before the first
// erase, and a copy that cannot be made whole ends the run with nothing erased. No backup
// ever replaces or removes another, and a failed one leaves no file of its own behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "flasher/engine/flash_procedure.h"
#include "flasher/engine/flash_run_record.h"
#include "flasher/engine/flash_run_state.h"
#include "platform/os/file_write.h"
#include "platform/os/sha256.h"
#include "status_lines_window.h"
#include "tests/unit/sample_image.h"

namespace enginetest {
namespace {

class FlashBackupTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() / ("kf-backup-" + std::to_string(getpid()) + "-" + test->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    backup_ = folder_ / "Flash_backup-20261214-213000.bin";
  }
  void TearDown() override {
    os::ClearFileWriteFaults();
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

  static std::vector<uint8_t> Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  // Backups an earlier run left in the folder: one of the run before, and one under the
  // single fixed name older versions wrote. A run's own backup touches neither.
  struct EarlierBackup {
    std::filesystem::path path;
    std::vector<uint8_t> bytes;
    std::filesystem::file_time_type written;
  };
  static std::vector<EarlierBackup> PlaceEarlierBackups(const std::filesystem::path& folder) {
    std::vector<EarlierBackup> backups;
    uint32_t seed = 9;
    for (const char* name : {"Flash_backup-20261214-210000.bin", "Flash_backup.bin"}) {
      const std::filesystem::path path = folder / name;
      const std::vector<uint8_t> bytes = SampleImage(BankSize, ++seed);
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
      backups.push_back({path, bytes, std::filesystem::last_write_time(path)});
    }
    return backups;
  }
  static void ExpectAsTheyWere(const std::vector<EarlierBackup>& backups) {
    for (const EarlierBackup& backup : backups) {
      EXPECT_TRUE(Read(backup.path) == backup.bytes) << backup.path << " keeps its bytes";
      EXPECT_EQ(std::filesystem::last_write_time(backup.path), backup.written) << backup.path << " is not rewritten";
    }
  }

  // The names in a folder, sorted.
  static std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path folder_;
  std::filesystem::path backup_;
  std::vector<uint8_t> oldFlash_;
  StatusLinesWindow window_;
};

TEST_F(FlashBackupTest, BackupHoldsTheOldFlashOverTheErasedBanks) {
  BootWithOldFlash();
  EXPECT_EQ(Run(), 1);
  const std::vector<uint8_t> written = Read(backup_);
  EXPECT_TRUE(written == std::vector<uint8_t>(oldFlash_.begin(), oldFlash_.begin() + 3 * BankSize))
      << "three banks, " << written.size() << " bytes written";
  const auto backupLine = std::find(window_.lines.begin(), window_.lines.end(), L"Backup....");
  EXPECT_EQ(backupLine, window_.lines.begin() + 2) << "after the handshake texts";
  EXPECT_EQ(std::find(window_.lines.begin(), window_.lines.end(), L"Start Block...."), backupLine + 1);
  EXPECT_TRUE(gFlashRunRecord.backupWritten);
  EXPECT_EQ(gFlashRunRecord.backupFileName, "Flash_backup-20261214-213000.bin");
  EXPECT_EQ(gFlashRunRecord.backupSha256, os::Sha256Hex(written.data(), written.size()));
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"Flash_backup-20261214-213000.bin"}) << "no temporary file";
}

// A retry after a failed run backs up again beside the backups of runs before, whose files
// keep their bytes (they are not even rewritten).
TEST_F(FlashBackupTest, BackupLeavesEarlierOnesAsTheyWereAndAddsItsOwn) {
  const std::vector<EarlierBackup> earlier = PlaceEarlierBackups(folder_);
  BootWithOldFlash();
  EXPECT_EQ(Run(), 1);
  ExpectAsTheyWere(earlier);
  EXPECT_TRUE(Read(backup_) == std::vector<uint8_t>(oldFlash_.begin(), oldFlash_.begin() + 3 * BankSize));
  EXPECT_EQ(Names(folder_), (std::vector<std::string>{"Flash_backup-20261214-210000.bin",
                                                       "Flash_backup-20261214-213000.bin", "Flash_backup.bin"}));
}

// Whatever makes the backup fail, the earlier backups keep their bytes, nothing is erased,
// and no file of the failed backup (whole, partial or temporary) is left.
TEST_F(FlashBackupTest, BackupThatCannotBeMadeWholeEndsTheRunBeforeAnyEraseAndLeavesTheEarlierOne) {
  struct Case {
    const char* name;
    int ecStopsAfterCommandWrites;
    bool nameTaken;                             // the run's backup name is the earlier backup's
    std::optional<os::FileWriteStep> fault;     // a step of the file write fails
    const wchar_t* shown;
    bool flashModeLeft;  // nothing more is sent to an EC that stopped answering
  };
  const Case cases[] = {
      {"name already taken", -1, true, std::nullopt, BackupNotWrittenText, true},
      {"temporary file cannot be created", -1, false, os::FileWriteStep::Create, BackupNotWrittenText, true},
      {"disk full", -1, false, os::FileWriteStep::Write, BackupNotWrittenText, true},
      {"flush fails", -1, false, os::FileWriteStep::Flush, BackupNotWrittenText, true},
      {"rename fails", -1, false, os::FileWriteStep::Rename, BackupNotWrittenText, true},
      {"EC stops answering during the read", 3000, false, std::nullopt, EcTimeoutText, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path folder = folder_ / c.name;
    std::filesystem::create_directories(folder);
    const std::vector<EarlierBackup> earlier = PlaceEarlierBackups(folder);
    backup_ = c.nameTaken ? earlier[0].path : folder / "Flash_backup-20261214-213000.bin";
    os::ClearFileWriteFaults();
    if (c.fault) os::SetFileWriteFault(backup_.filename().string(), *c.fault);
    sim::NotebookConfig config;
    config.faults.ecStopsAfterCommandWrites = c.ecStopsAfterCommandWrites;
    config.accessCostUs = 50;
    window_ = StatusLinesWindow{};
    BootWithOldFlash(config);
    EXPECT_EQ(Run(), 0);
    const auto shown = std::find(window_.lines.begin(), window_.lines.end(), c.shown);
    EXPECT_NE(shown, window_.lines.end());
    ExpectNothingErased(c.name);
    EXPECT_EQ(Notebook().InFlashMode(), !c.flashModeLeft);
    ExpectAsTheyWere(earlier);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Flash_backup-20261214-210000.bin", "Flash_backup.bin"}))
        << "no partial or temporary copy is left";
    EXPECT_EQ(gFlashRunRecord.backupFileName, backup_.filename().string());
    std::fclose(gFlashRun.ImageFile);
    gFlashRun.ImageFile = nullptr;
  }
}

}  // namespace
}  // namespace enginetest
