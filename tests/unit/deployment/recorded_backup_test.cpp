// A backup the flasher wrote is known by its run log: by the bytes' size and SHA-256 on a
// whole Backup line of a flasher block, under a backup's name; nothing else vouches for it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "deployment/flasher_modes.h"
#include "deployment/modes/run_log_file.h"

namespace {

namespace fs = std::filesystem;

// SHA-256 of "abc"; "abd" is the same file with one byte changed.
const std::string kAbcSum = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string kName = "Flash_backup-20261231-224000.bin";

std::string Block(const std::string& title, const std::string& backupValue) {
  return "== " + title + " run ==\r\nTime: 2026-12-31T22:40:00\r\nMode: manual\r\nBackup: " + backupValue +
         "\r\nBank 0: erase done, blank check passed, program done, verify passed\r\nResult: PASS\r\n\r\n";
}

class RecordedBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit_ = fs::temp_directory_path() / ("recorded_backup_test." + std::to_string(getpid()));
    fs::remove_all(kit_);
    fs::create_directories(kit_);
  }
  void TearDown() override { fs::remove_all(kit_); }

  void WriteLog(const char* name, const std::string& text) const {
    std::ofstream(kit_ / name, std::ios::binary) << text;
  }
  bool Taken(const std::string& path, const std::string& bytes) const {
    return deployment::IsRecordedBackup(kit_, path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }

  fs::path kit_;
};

TEST_F(RecordedBackupTest, OnlyAWholeLineOfAFlasherBlockWithTheBytesSumVouches) {
  const std::string written = kName + ", 3 bytes, SHA-256 " + kAbcSum;
  const std::string recorded = Block("KorrinFlash", written);
  const std::string cutOff = recorded.substr(0, recorded.find("Bank 0"));
  struct Case {
    const char* what;
    std::string log;
    std::string path;
    std::string bytes;
    bool taken;
  };
  const Case cases[] = {
      {"recorded", Block("KorrinFlash", written), "C:\\EC\\" + kName, "abc", true},
      {"name in another case, after other blocks", Block("Quillon", "none") + Block("KorrinFlash", "none") +
                                                       Block("KorrinFlash", written),
       "c:/ec/flash_backup-20261231-224000.BIN", "abc", true},
      {"block cut off after the backup line", cutOff, kName, "abc", true},
      {"one byte changed", Block("KorrinFlash", written), kName, "abd", false},
      {"no line for it", Block("KorrinFlash", "none"), kName, "abc", false},
      {"no log", "", kName, "abc", false},
      {"backup not written", Block("KorrinFlash", kName + " not written"), kName, "abc", false},
      {"sum cut short, block ended by the next run",
       Block("KorrinFlash", written.substr(0, written.size() - 1)) + Block("KorrinFlash", "none"), kName, "abc",
       false},
      {"last line not ended", "== KorrinFlash run ==\r\nBackup: " + written, kName, "abc", false},
      {"line of a launcher block", Block("Quillon", written), kName, "abc", false},
      {"line before any block", "Backup: " + written + "\r\n" + Block("KorrinFlash", "none"), kName, "abc", false},
      {"line after a block's end", Block("KorrinFlash", "none") + "Backup: " + written + "\r\n", kName, "abc",
       false},
      {"line names another backup", Block("KorrinFlash", written), "Flash_backup-20261231-224001.bin", "abc", false},
      {"not a backup's name", Block("KorrinFlash", "Restore.bin, 3 bytes, SHA-256 " + kAbcSum), "Restore.bin",
       "abc", false},
      {"size not the bytes'", Block("KorrinFlash", kName + ", 4 bytes, SHA-256 " + kAbcSum), kName, "abc", false},
  };
  for (const Case& c : cases) {
    WriteLog(RunLogFileName, c.log);
    EXPECT_EQ(Taken(c.path, c.bytes), c.taken) << c.what;
  }
}

// A rotation moves the backup's block into the older log; it still vouches there.
TEST_F(RecordedBackupTest, OlderLogCountsToo) {
  WriteLog(RunLogFileName, Block("KorrinFlash", "none"));
  WriteLog(RunLogOldFileName, Block("KorrinFlash", kName + ", 3 bytes, SHA-256 " + kAbcSum));
  EXPECT_TRUE(Taken(kName, "abc"));
}

}  // namespace
