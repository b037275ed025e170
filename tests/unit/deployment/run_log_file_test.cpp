// KorrinFlash.log on disk: blocks started and continued, each part flushed; rotation in one
// rename that replaces KorrinFlash.log.1, only when a new block starts, and no history
// lost when that rename fails; a block that a run cut off left open is ended. The copy a
// tool asks for, bounded in time, and the detection runs' own log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/file_write.h"
#include "platform/os/program_files.h"
#include "deployment/modes/run_log_file.h"

namespace {

namespace fs = std::filesystem;

class RunLogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("kf-runlog-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    os::SetProgramFolder(dir_);
  }
  void TearDown() override {
    os::ClearFileWriteFaults();
    os::SetProgramFolder({});
    fs::remove_all(dir_);
  }

  std::string Read(const char* name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    if (!in) return "<missing>";
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void Write(const char* name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  // An earlier block's worth of bytes, ended as a block is, of this size.
  static std::string EndedLog(uint64_t size) { return std::string(size - 4, 'x') + "\r\n\r\n"; }

  fs::path dir_;
};

const std::string kHead = "== KorrinFlash run ==\r\nTime: now\r\n";
const std::string kBank0 = "Bank 0: erase done\r\n";
const std::string kTail = "Result: PASS\r\n\r\n";

TEST_F(RunLogFileTest, BlockWrittenInPartsIsOneBlock) {
  EXPECT_TRUE(deployment::StartRunLogBlock(kHead));
  EXPECT_EQ(Read(RunLogFileName), kHead) << "the head is on disk before the run goes on";
  EXPECT_TRUE(deployment::ContinueRunLogBlock(kBank0));
  EXPECT_EQ(Read(RunLogFileName), kHead + kBank0);
  EXPECT_TRUE(deployment::ContinueRunLogBlock(kTail));
  EXPECT_TRUE(deployment::StartRunLogBlock(kHead + kTail));
  EXPECT_EQ(Read(RunLogFileName), kHead + kBank0 + kTail + kHead + kTail);
}

TEST_F(RunLogFileTest, PartThatCannotBeFlushedIsReported) {
  os::SetFileWriteFault("*", os::FileWriteStep::Flush);
  EXPECT_FALSE(deployment::StartRunLogBlock(kHead));
  fs::remove(dir_ / "KorrinFlash.log");
  fs::create_directory(dir_ / "KorrinFlash.log");
  os::ClearFileWriteFaults();
  EXPECT_FALSE(deployment::ContinueRunLogBlock(kBank0));
}

// The next block ends the block a run cut off left open, so the two stay apart.
TEST_F(RunLogFileTest, BlockACutOffRunLeftOpenIsEndedByTheNext) {
  struct Case {
    const char* name;
    std::string left;
    std::string added;
  };
  const Case cases[] = {
      {"cut after a line", kHead + kBank0, "\r\n"},
      {"cut inside a line", kHead + "Bank 0: era", "\r\n\r\n"},
      {"ended", kHead + kTail, ""},
  };
  for (const Case& c : cases) {
    Write(RunLogFileName, c.left);
    EXPECT_TRUE(deployment::StartRunLogBlock(kHead)) << c.name;
    EXPECT_EQ(Read(RunLogFileName), c.left + c.added + kHead) << c.name;
  }
}

TEST_F(RunLogFileTest, NewBlockRotatesOncePastOneMegabyteReplacingTheOlderFile) {
  struct Case {
    uint64_t size;
    bool rotated;
  };
  for (const Case& c : {Case{RunLogRotateBytes, false}, Case{RunLogRotateBytes + 1, true}}) {
    const std::string earlier = EndedLog(c.size);
    Write(RunLogFileName, earlier);
    Write(RunLogOldFileName, "older");
    EXPECT_TRUE(deployment::StartRunLogBlock(kHead)) << c.size;
    EXPECT_EQ(Read(RunLogOldFileName), c.rotated ? earlier : "older") << c.size;
    EXPECT_EQ(Read(RunLogFileName), c.rotated ? kHead : earlier + kHead) << c.size;
  }
}

// The old way (remove KorrinFlash.log.1, then rename) lost it when the rename failed.
TEST_F(RunLogFileTest, RenameThatFailsKeepsTheOlderFileAndTheBlockGoesOnTheCurrentOne) {
  const std::string earlier = EndedLog(RunLogRotateBytes + 1);
  Write(RunLogFileName, earlier);
  Write(RunLogOldFileName, "older");
  os::SetFileWriteFault(RunLogOldFileName, os::FileWriteStep::Rename);
  EXPECT_TRUE(deployment::StartRunLogBlock(kHead));
  EXPECT_EQ(Read(RunLogOldFileName), "older");
  EXPECT_EQ(Read(RunLogFileName), earlier + kHead);
}

// A block that grows past the limit stays in one file: only the next block rotates.
TEST_F(RunLogFileTest, BlockIsNeverSplitAcrossTheTwoFiles) {
  const std::string earlier = EndedLog(RunLogRotateBytes - 10);
  Write(RunLogFileName, earlier);
  EXPECT_TRUE(deployment::StartRunLogBlock(kHead));
  for (int bank = 0; bank < 3; ++bank) EXPECT_TRUE(deployment::ContinueRunLogBlock(kBank0));
  EXPECT_TRUE(deployment::ContinueRunLogBlock(kTail));
  EXPECT_EQ(Read(RunLogOldFileName), "<missing>");
  const std::string whole = earlier + kHead + kBank0 + kBank0 + kBank0 + kTail;
  EXPECT_EQ(Read(RunLogFileName), whole);
  EXPECT_TRUE(deployment::StartRunLogBlock(kHead));
  EXPECT_EQ(Read(RunLogOldFileName), whole);
  EXPECT_EQ(Read(RunLogFileName), kHead);
}

// A deployment tool that wants the log elsewhere (a share, its own cache) gets whole blocks
// there, none while a run writes ahead (flash mode may be open then); a copy that cannot be
// written changes nothing but is said once.
TEST_F(RunLogFileTest, RequestedCopyGetsWholeBlocksOnlyAndItsFailureIsSaidOnce) {
  const fs::path copy = dir_ / "collected" / "notebook.log";
  fs::create_directories(copy.parent_path());
  os::SetProgramArguments({L"/unattended", L"/LOG=" + copy.wstring()});
  EXPECT_TRUE(deployment::StartRunLogBlockAhead(kHead));
  EXPECT_TRUE(deployment::ContinueRunLogBlock(kBank0));
  EXPECT_TRUE(deployment::ContinueRunLogBlock(kTail));
  EXPECT_FALSE(fs::exists(copy)) << "written while the run went on";
  deployment::CopyRunLogBlock(kHead + kBank0 + kTail);
  EXPECT_TRUE(deployment::StartRunLogBlock(kHead + kTail));
  std::ifstream in(copy, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kHead + kBank0 + kTail + kHead + kTail);

  os::SetProgramArguments({L"/log=" + (dir_ / "collected").wstring()});
  testing::internal::CaptureStdout();
  EXPECT_TRUE(deployment::StartRunLogBlock(kHead + kTail));
  EXPECT_TRUE(deployment::StartRunLogBlock(kHead + kTail));
  const std::string output = testing::internal::GetCapturedStdout();
  os::SetProgramArguments({});
  EXPECT_EQ(Read(RunLogFileName), kHead + kBank0 + kTail + kHead + kTail + kHead + kTail + kHead + kTail)
      << "the log itself is written all the same";
  EXPECT_EQ(output, "Run log copy " + (dir_ / "collected").string() + " could not be written\n");
  deployment::SetRunLogCopyWriter(nullptr);
}

// A share that does not answer: the write is waited for a bounded time, then given up and
// said, and the copy is not tried again in that run (a late write would land among later
// blocks). The run and its own log go on.
TEST_F(RunLogFileTest, CopyThatBlocksIsGivenUpInTimeAndNotTriedAgain) {
  struct Writer {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    int calls = 0;
    bool returned = false;
  };
  const auto writer = std::make_shared<Writer>();
  deployment::SetRunLogCopyWriter(
      [writer](const fs::path&, const std::string&) {
        std::unique_lock<std::mutex> lock(writer->mutex);
        ++writer->calls;
        // Bounded too, so that a copy waited for without end fails here rather than hangs.
        writer->released.wait_for(lock, std::chrono::seconds(30), [&] { return writer->release; });
        writer->returned = true;
        return true;
      },
      50);
  os::SetProgramArguments({L"/log=\\\\server\\share\\notebook.log"});
  testing::internal::CaptureStdout();
  EXPECT_TRUE(deployment::StartRunLogBlock(kHead + kTail));
  EXPECT_TRUE(deployment::StartRunLogBlock(kHead + kTail));
  const std::string output = testing::internal::GetCapturedStdout();
  os::SetProgramArguments({});
  {
    const std::lock_guard<std::mutex> lock(writer->mutex);
    EXPECT_FALSE(writer->returned) << "the run waited for the copy to its end";
    EXPECT_EQ(writer->calls, 1);
    writer->release = true;
  }
  writer->released.notify_all();
  EXPECT_EQ(output, "Run log copy \\\\server\\share\\notebook.log not written within 50 ms, given up\n");
  EXPECT_EQ(Read(RunLogFileName), kHead + kTail + kHead + kTail);
  deployment::SetRunLogCopyWriter(nullptr);
}

// The detection runs write a log of their own, rotated on its own, so that a management
// tool's checks every few hours never push a flash run's block out.
TEST_F(RunLogFileTest, DetectionRunsKeepALogOfTheirOwn) {
  struct Case {
    std::vector<std::wstring> arguments;
    const char* log;
    const char* older;
  };
  const Case cases[] = {
      {{}, RunLogFileName, RunLogOldFileName},
      {{L"/silent"}, RunLogFileName, RunLogOldFileName},
      {{L"/unattended"}, RunLogFileName, RunLogOldFileName},
      {{L"/check"}, RunLogCheckFileName, RunLogCheckOldFileName},
      {{L"/version"}, RunLogCheckFileName, RunLogCheckOldFileName},
  };
  for (const Case& c : cases) {
    for (const char* name : {RunLogFileName, RunLogOldFileName, RunLogCheckFileName, RunLogCheckOldFileName}) {
      fs::remove(dir_ / name);
    }
    const std::string earlier = EndedLog(RunLogRotateBytes + 1);
    Write(c.log, earlier);
    os::SetProgramArguments(c.arguments);
    EXPECT_TRUE(deployment::StartRunLogBlock(kHead + kTail)) << c.log;
    os::SetProgramArguments({});
    EXPECT_EQ(Read(c.log), kHead + kTail) << c.log;
    EXPECT_EQ(Read(c.older), earlier) << c.log;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2) << c.log << ": the other log was written";
  }
}

// Each part is on the disk before its write returns: a power cut in the middle of a run keeps
// the lines written ahead of it. The copy a tool asked for gets the whole block at the end,
// on its disk too.
TEST_F(RunLogFileTest, EachPartIsOnDiskBeforeItsWriteReturns) {
  const fs::path copy = dir_ / "notebook.log";
  os::SetProgramArguments({L"/unattended", L"/log=" + copy.wstring()});
  const std::vector<std::string> logOnDisk = {"sync KorrinFlash.log"};
  std::vector<std::string> steps;
  os::RecordDiskSteps(&steps);
  EXPECT_TRUE(deployment::StartRunLogBlockAhead(kHead));
  EXPECT_EQ(steps, logOnDisk) << "the block's head";
  steps.clear();
  EXPECT_TRUE(deployment::ContinueRunLogBlock(kBank0));
  EXPECT_EQ(steps, logOnDisk) << "a bank's line written ahead";
  steps.clear();
  deployment::CopyRunLogBlock(kHead + kBank0 + kTail);
  EXPECT_EQ(steps, std::vector<std::string>{"sync notebook.log"}) << "the whole block in the copy";
  os::RecordDiskSteps(nullptr);
  os::SetProgramArguments({});
}

}  // namespace
