// Files written through a temporary file in the same folder: the old file stays whole
// until the new one is on disk, a failed write leaves it untouched and no temporary file
// behind, and the rename that keeps an existing file never replaces it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os/file_write.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, so a listing of its names shows exactly what the
// code under test left there.
class FileWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep test processes running at the same time out of each
    // other's folders.
    dir_ = fs::temp_directory_path() / ("kf-os-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Faults are set through free functions and outlast the fixture, so one left in place could
    // fail a later test's write.
    os::ClearFileWriteFaults();
    fs::remove_all(dir_);
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A marker rather than an empty string, so that a missing file and an empty one compare
    // differently.
    if (!in) return "<missing>";
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(FileWriteTest, ReplacesTheOldFileAndLeavesNoTemporaryFile) {
  // Longer than the new contents, so that a write over the old bytes without truncation would
  // leave a visible tail.
  Write(dir_ / "uiset.ini", "old bytes, longer than the new ones");
  EXPECT_TRUE(os::ReplaceFileContents(dir_ / "uiset.ini", "new"));
  EXPECT_EQ(Read(dir_ / "uiset.ini"), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"uiset.ini"});
  // The length is given explicitly because the text holds a zero byte, at which a plain literal
  // would end.
  EXPECT_TRUE(os::ReplaceFileContents(dir_ / "new.txt", std::string("a\0b", 3)));
  EXPECT_EQ(Read(dir_ / "new.txt"), std::string("a\0b", 3));
}

// The new bytes are a new file renamed over the old name: the old file's inode is not
// written into, so a reader holding it open still reads the old bytes whole.
TEST_F(FileWriteTest, OldFileIsNeverWrittenInto) {
  Write(dir_ / "Flash_log.txt", "PASS\r\n");
  // Opened before the replacement, so this stream stays on the old file. It also keeps the old
  // inode in use, so its number cannot be given to the new file and the comparison below means
  // something.
  std::ifstream held(dir_ / "Flash_log.txt", std::ios::binary);
  struct stat before {};
  ASSERT_EQ(::stat((dir_ / "Flash_log.txt").c_str(), &before), 0);
  EXPECT_TRUE(os::ReplaceFileContents(dir_ / "Flash_log.txt", "Fail\r\n"));
  struct stat after {};
  ASSERT_EQ(::stat((dir_ / "Flash_log.txt").c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(held), {}), "PASS\r\n");
}

TEST_F(FileWriteTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  struct Case {
    const char* name;
    os::FileWriteStep step;
  };
  const Case cases[] = {
      {"create", os::FileWriteStep::Create},
      {"write (disk full)", os::FileWriteStep::Write},
      {"flush", os::FileWriteStep::Flush},
      {"rename", os::FileWriteStep::Rename},
  };
  for (const Case& c : cases) {
    // Written afresh each round, so every step is tested against the same old contents.
    Write(dir_ / "EC_version.txt", "3.30\r\n");
    os::ClearFileWriteFaults();
    // The fault is keyed by the final name, not the temporary one, and makes just the chosen step
    // fail.
    os::SetFileWriteFault("EC_version.txt", c.step);
    os::FileWriteFailure failure;
    EXPECT_FALSE(os::ReplaceFileContents(dir_ / "EC_version.txt", "3.41\r\n", &failure)) << c.name;
    // The reported step must be the one that was made to fail, which shows that the earlier steps
    // went through.
    EXPECT_EQ(failure.step, c.step) << c.name;
    EXPECT_FALSE(failure.reason.empty()) << c.name;
    EXPECT_EQ(Read(dir_ / "EC_version.txt"), "3.30\r\n") << c.name;
    EXPECT_EQ(Names(), std::vector<std::string>{"EC_version.txt"}) << c.name;
  }
  os::ClearFileWriteFaults();
  EXPECT_TRUE(os::ReplaceFileContents(dir_ / "other.txt", "x")) << "a fault holds for its own name only";
}

// As root, permissions stop nothing: a folder in the way of the temporary name does.
TEST_F(FileWriteTest, TemporaryFileThatCannotBeCreatedLeavesTheOldFile) {
  Write(dir_ / "uiset.ini", "old");
  // A folder with something in it cannot be removed like a leftover file, so the temporary file
  // cannot be created.
  fs::create_directories(dir_ / "uiset.ini.tmp" / "in-the-way");
  os::FileWriteFailure failure;
  EXPECT_FALSE(os::ReplaceFileContents(dir_ / "uiset.ini", "new", &failure));
  EXPECT_EQ(failure.step, os::FileWriteStep::Create);
  EXPECT_EQ(Read(dir_ / "uiset.ini"), "old");
  EXPECT_TRUE(fs::is_directory(dir_ / "uiset.ini.tmp" / "in-the-way")) << "what is not ours is not removed";
  // Here the parent folder is missing. The same failure object is passed again and must now hold
  // the system's text for this second error.
  EXPECT_FALSE(os::ReplaceFileContents(dir_ / "missing" / "uiset.ini", "new", &failure));
  EXPECT_EQ(failure.reason, "No such file or directory");
}

TEST_F(FileWriteTest, TemporaryFileACrashLeftIsReplacedAndALinkThereNeverFollowed) {
  // A plain file under the temporary name does not block the write, unlike the folder in the test
  // above.
  Write(dir_ / "uiset.ini.tmp", "what a crash left");
  EXPECT_TRUE(os::ReplaceFileContents(dir_ / "uiset.ini", "new"));
  EXPECT_EQ(Read(dir_ / "uiset.ini"), "new");
  Write(dir_ / "elsewhere", "not ours");
  // The name is free again because the first replacement renamed its temporary file away. Opening
  // through this link would put the new bytes into "elsewhere".
  fs::create_symlink(dir_ / "elsewhere", dir_ / "uiset.ini.tmp");
  EXPECT_TRUE(os::ReplaceFileContents(dir_ / "uiset.ini", "newer"));
  EXPECT_EQ(Read(dir_ / "uiset.ini"), "newer");
  EXPECT_EQ(Read(dir_ / "elsewhere"), "not ours");
  EXPECT_EQ(Names(), (std::vector<std::string>{"elsewhere", "uiset.ini"}));
}

TEST_F(FileWriteTest, CommitThatKeepsAnExistingFileNeverReplacesIt) {
  Write(dir_ / "backup.bin", "the earlier backup");
  {
    os::TempFileWriter writer(dir_ / "backup.bin");
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.Write("new", 3));
    // The refusal comes only at the last step, after the bytes have been written, and is reported
    // as a rename failure. The block then ends the writer's life, so the listing below also shows
    // that its temporary file is gone.
    EXPECT_FALSE(writer.Commit(os::ExistingFile::Keep));
    EXPECT_EQ(writer.Failure().step, os::FileWriteStep::Rename);
  }
  EXPECT_EQ(Read(dir_ / "backup.bin"), "the earlier backup");
  EXPECT_EQ(Names(), std::vector<std::string>{"backup.bin"});
  {
    os::TempFileWriter writer(dir_ / "backup-2.bin");
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.Write("new", 3));
    EXPECT_TRUE(writer.Commit(os::ExistingFile::Keep));
  }
  EXPECT_EQ(Read(dir_ / "backup-2.bin"), "new");
}

TEST_F(FileWriteTest, WriterThatIsNotCommittedRemovesItsTemporaryFile) {
  {
    os::TempFileWriter writer(dir_ / "backup.bin");
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.Write("half", 4));
    // The bytes gather under the target name plus ".tmp", and the target itself does not exist
    // before a commit. Leaving the block without one removes the temporary file.
    EXPECT_EQ(Names(), std::vector<std::string>{"backup.bin.tmp"});
  }
  EXPECT_TRUE(Names().empty());
}

TEST_F(FileWriteTest, RenameReplacingReplacesInOneStepAndKeepsBothWhenItFails) {
  Write(dir_ / "log", "new");
  Write(dir_ / "log.1", "older");
  // For a rename the fault goes by the destination's name.
  os::SetFileWriteFault("log.1", os::FileWriteStep::Rename);
  EXPECT_FALSE(os::RenameReplacing(dir_ / "log", dir_ / "log.1"));
  EXPECT_EQ(Read(dir_ / "log"), "new");
  EXPECT_EQ(Read(dir_ / "log.1"), "older");
  os::ClearFileWriteFaults();
  EXPECT_TRUE(os::RenameReplacing(dir_ / "log", dir_ / "log.1"));
  // After success the source name is gone and its contents stand under the destination, replacing
  // "older".
  EXPECT_EQ(Read(dir_ / "log"), "<missing>");
  EXPECT_EQ(Read(dir_ / "log.1"), "new");
}

// What reaches the disk, in its order: a file's bytes before the rename that gives it its
// name, the folder's entry after it, so a power cut leaves the old file or the whole new one.
TEST_F(FileWriteTest, BytesReachTheDiskBeforeTheRenameAndTheFolderEntryAfterIt) {
  struct Case {
    const char* what;
    std::function<bool()> write;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"replacing",
       [&] { return os::ReplaceFileContents(dir_ / "uiset.ini", "new"); },
       {"sync uiset.ini.tmp", "rename uiset.ini.tmp uiset.ini", "sync folder"}},
      {"keeping an existing file",
       [&] {
         os::TempFileWriter writer(dir_ / "backup.bin");
         return writer.Open() && writer.Write("abc", 3) && writer.Commit(os::ExistingFile::Keep);
       },
       {"sync backup.bin.tmp", "rename backup.bin.tmp backup.bin", "sync folder"}},
      {"renaming a file", [&] { return os::RenameReplacing(dir_ / "old.log", dir_ / "old.log.1"); },
       {"rename old.log old.log.1", "sync folder"}},
  };
  Write(dir_ / "uiset.ini", "old");
  Write(dir_ / "old.log", "log");
  for (const Case& c : cases) {
    std::vector<std::string> steps;
    os::RecordDiskSteps(&steps);
    EXPECT_TRUE(c.write()) << c.what;
    os::RecordDiskSteps(nullptr);
    EXPECT_EQ(steps, c.steps) << c.what;
  }
}

}  // namespace
