// KorrinFlash.log: the block each run leaves, written ahead so that a run cut off by a
// power loss leaves on disk what it erased, the backup it names, its rotation, and a log
// that cannot be written leaving the run's outcome alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "app_sim_fixture.h"
#include "flasher/app/auto_flash.h"
#include "deployment/modes/run_log_file.h"
#include "deployment/run_log.h"
#include "flasher/engine/flash_run_record.h"
#include "platform/forms/backend.h"
#include "platform/os/program_files.h"
#include "platform/os/sha256.h"
#include "tests/unit/sample_image.h"

namespace {

// Whoever collects the logs of many notebooks tells them apart by the machine's name.
std::string ComputerLine() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return std::string("Computer: ") + name;
}

constexpr uint32_t kBank = 0x10000;

class RunLogTest : public AppOnSimulatorTest {
 protected:
  // An automatic visible flash of R341.Bin with the end command 0xFE.
  bool AutoFlash(const std::vector<uint8_t>& image) {
    WriteFile("R341.Bin", std::string(image.begin(), image.end()));
    form().UiSettings.BinName = L"R341";
    form().UiSettings.FlashEndCmd = 0xFE;
    testing::internal::CaptureStdout();
    const bool passed = AutoFlashRun(form());
    testing::internal::GetCapturedStdout();
    return passed;
  }

  // The log's lines without their CR LF; fails on a line that lacks it.
  static std::vector<std::string> LogLines() {
    const std::string log = ReadFile(RunLogFileName);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
      EXPECT_TRUE(end > start && log[end - 1] == '\r') << "line " << lines.size() << " ends with CR LF";
      lines.push_back(log.substr(start, end - start - 1));
    }
    EXPECT_EQ(start, log.size()) << "the log ends with a line end";
    return lines;
  }

  // The block's lines from "Program version" on: the time and the time taken are checked
  // for their form and dropped.
  static std::vector<std::string> StableLines() {
    std::vector<std::string> lines = LogLines();
    EXPECT_GE(lines.size(), 4u);
    if (lines.size() < 4) return lines;
    EXPECT_EQ(lines[0], "== KorrinFlash run ==");
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(Time: \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)")))
        << lines[1];
    EXPECT_EQ(lines.back(), "") << "a block ends with an empty line";
    std::vector<std::string> stable(lines.begin() + 2, lines.end() - 1);
    const auto taken = std::find_if(stable.begin(), stable.end(),
                                    [](const std::string& l) { return l.rfind("Time taken: ", 0) == 0; });
    EXPECT_NE(taken, stable.end());
    if (taken != stable.end()) {
      EXPECT_TRUE(std::regex_match(*taken, std::regex(R"(Time taken: \d+\.\d{3} s)"))) << *taken;
      stable.erase(taken);
    }
    return stable;
  }

  static std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
  }

  static std::string Sha256(const std::vector<uint8_t>& bytes) { return os::Sha256Hex(bytes.data(), bytes.size()); }
  static std::string Sha256(const std::string& bytes) {
    return os::Sha256Hex(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
};

// Two banks of 0x80: both checksums are 0x80 x 0x20000 = 0x01000000.
TEST_F(RunLogTest, PassingRunLeavesItsBlock) {
  Boot();
  ASSERT_TRUE(AutoFlash(std::vector<uint8_t>(2 * kBank, 0x80)));
  const std::vector<std::string> expected = {
      "Program version: " KORRINFLASH_VERSION_TEXT,
      ComputerLine(),
      "Mode: automatic visible",
      "Image: R341.Bin, 131072 bytes, SHA-256 ea0ff9062ca1e37bfd7021c878bfea32caaca9f4ecd77153300fe55f427debe9",
      "Chip ID: EF 30 14 00",
      "Chip class: 256-byte pages, 64 KB block erase",
      "Backup: none",
      "Bank 0: erase done, blank check passed, program done, verify passed",
      "Bank 1: erase done, blank check passed, program done, verify passed",
      "End command: 0xFE",
      "BIN checksum: 0x01000000",
      "ROM checksum: 0x01000000",
      "Result: PASS",
      "Exit code: 0",
  };
  EXPECT_EQ(StableLines(), expected);
}

// The Flash button's run ends no process; a flash whose status polls run out of time says
// so on the bank's line.
TEST_F(RunLogTest, ManualFlashThatTimesOutLeavesItsBlock) {
  sim::NotebookConfig config;
  config.accessCostUs = 50;  // the 10 s poll limit then passes after some 40 000 status reads
  config.faults.flashStaysBusy = true;
  Boot(config);
  form().UiSettings.FlashEndCmd = 0xFE;
  WriteFile("image.bin", std::string(100, '\x01'));
  backend.AnswerOpenDialog(L"image.bin");
  backend.Click(*form().Btn_loadFILE);
  testing::internal::CaptureStdout();
  backend.Click(*form().Btn_Flash);
  testing::internal::GetCapturedStdout();
  const std::vector<std::string> lines = StableLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], "Mode: manual");
  EXPECT_EQ(lines[3].rfind("Image: ", 0), 0u) << lines[3];
  std::vector<std::string> tail(lines.begin() + 7, lines.end());
  // The manual flash marks the machine's update unfinished too, and its failed block names it.
  const std::string unfinished =
      "Unfinished update: image.bin, SHA-256 " + Sha256(std::string(100, '\x01')) + ", since ";
  ASSERT_GE(tail.size(), 5u);
  EXPECT_EQ(tail[4].rfind(unfinished, 0), 0u) << tail[4];
  tail[4] = "Unfinished update";
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "Bank 0: erase timed out, blank check timed out, program not run, verify not run",
                      "End command: 0xFE",
                      "BIN checksum: 0x00FE9CC8",
                      "ROM checksum: 0x00000000",
                      "Unfinished update",
                      "Result: Fail",
                      "Exit code: none, the program goes on",
                  }));
}

TEST_F(RunLogTest, FailingRunLeavesItsBlock) {
  sim::NotebookConfig config;
  config.faults.unerasableBank = 1;
  Boot(config);
  std::fill(Notebook().Flash().begin(), Notebook().Flash().end(), 0x00);
  const std::vector<uint8_t> image = SampleImage(2 * kBank);
  form().UiSettings.SilentRun = true;
  ASSERT_FALSE(AutoFlash(image));
  const std::vector<std::string> lines = StableLines();
  const std::vector<std::string> expected = {
      "Mode: automatic silent",
      "Bank 0: erase done, blank check passed, program done, verify passed",
      "Bank 1: erase done, blank check failed, program not run, verify not run",
      "End command: 0xFE",
      "Result: Fail",
      "Exit code: 1",
  };
  for (const std::string& line : expected) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Bank ", 0) == 0; }),
            2);
}

TEST_F(RunLogTest, RunsAppendBlocksAndTheLogIsRenamedOncePastOneMegabyte) {
  struct Case {
    uint64_t logSize;
    bool renamed;
  };
  const Case cases[] = {{RunLogRotateBytes, false}, {RunLogRotateBytes + 1, true}};
  for (const Case& c : cases) {
    NewWindow();
    Boot();
    const std::string earlier = std::string(c.logSize - 4, 'x') + "\r\n\r\n";
    WriteFile(RunLogFileName, earlier);
    WriteFile(RunLogOldFileName, "older");
    backend.Click(*form().Btn_get_checksun_ROM);
    const std::string log = ReadFile(RunLogFileName);
    EXPECT_EQ(ReadFile(RunLogOldFileName), c.renamed ? earlier : "older") << c.logSize;
    const std::string block = c.renamed ? log : log.substr(earlier.size());
    EXPECT_EQ(block.rfind("== KorrinFlash run ==\r\n", 0), 0u) << c.logSize;
    EXPECT_NE(block.find("\r\nMode: ROM checksum tool\r\n"), std::string::npos) << c.logSize;
    EXPECT_NE(block.find("\r\nEnd command: 0xFC\r\n"), std::string::npos) << c.logSize;
    EXPECT_NE(block.find("\r\nResult: sum read\r\n"), std::string::npos) << c.logSize;
    std::filesystem::remove(RunLogFileName);
    std::filesystem::remove(RunLogOldFileName);
  }
}

TEST_F(RunLogTest, LogThatCannotBeWrittenLeavesTheOutcomeAlone) {
  Boot();
  std::filesystem::create_directory(RunLogFileName);
  EXPECT_TRUE(AutoFlash(SampleImage(100)));
  EXPECT_EQ(ReadFile("Flash_log.txt"), "PASS\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(RunLogFileName));
}

// The power fails when the run shows a status line for the chosen time: the process ends
// there and then (no destructor, no buffer flushed), and the log is read back from disk.
class PowerCut : public forms::HeadlessBackend {
 public:
  PowerCut(std::wstring line, int occurrence) : line_(std::move(line)), occurrence_(occurrence) {}
  void MemoLineAdded(forms::Memo& memo, const std::wstring& line) override {
    forms::HeadlessBackend::MemoLineAdded(memo, line);
    if (line == line_ && ++seen_ == occurrence_) std::_Exit(kPowerCutExitCode);
  }
  static constexpr int kPowerCutExitCode = 42;

 private:
  std::wstring line_;
  int occurrence_;
  int seen_ = 0;
};

// The block's head and the line of each bank done are on disk before the next bank is
// touched; the rest comes only at the run's end. A block cut off is ended by the next run's.
TEST_F(RunLogTest, RunCutOffLeavesItsHeadAndTheBanksItDidOnDisk) {
  struct Case {
    const char* when;
    const wchar_t* line;  // the power fails as this status line shows ...
    int occurrence;       // ... for this time
    int banksLogged;
  };
  const Case cases[] = {
      {"before bank 0 is erased", L"Start Block....", 1, 0},
      {"bank 1 erased, before it is programmed", L"Start Programming....", 2, 1},
      {"before bank 2 is erased", L"Start Block....", 3, 2},
      {"every bank verified, before the end command's line", L"Verify OK!!", 1, 3},
  };
  const std::vector<uint8_t> image = SampleImage(3 * kBank);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    std::filesystem::remove(RunLogFileName);
    NewWindow();
    Boot();
    Notebook().EnableTrace(false);
    WriteFile("R341.Bin", std::string(image.begin(), image.end()));
    form().UiSettings.BinName = L"R341";
    form().UiSettings.FlashEndCmd = 0xFE;
    EXPECT_EXIT(
        {
          if (std::freopen("/dev/null", "w", stdout) == nullptr) std::_Exit(1);
          PowerCut cut(c.line, c.occurrence);
          forms::UseBackend(&cut);
          AutoFlashRun(form());
          std::_Exit(0);
        },
        testing::ExitedWithCode(PowerCut::kPowerCutExitCode), "");
    const std::string log = ReadFile(RunLogFileName);
    std::string expected = "== KorrinFlash run ==\r\n";
    const std::vector<std::string> head = {
        "Program version: " KORRINFLASH_VERSION_TEXT,
      ComputerLine(),
        "Mode: automatic visible",
        "Image: R341.Bin, 196608 bytes, SHA-256 " + Sha256(image),
        "Chip ID: EF 30 14 00",
        "Chip class: 256-byte pages, 64 KB block erase",
        "Backup: none",
    };
    const size_t timeEnd = log.find("\r\n", expected.size());
    ASSERT_NE(timeEnd, std::string::npos) << log;
    EXPECT_TRUE(std::regex_match(log.substr(expected.size(), timeEnd - expected.size()),
                                 std::regex(R"(Time: \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)")))
        << log;
    expected = log.substr(0, timeEnd + 2);
    for (const std::string& line : head) expected += line + "\r\n";
    for (int bank = 0; bank < c.banksLogged; ++bank) {
      expected += "Bank " + std::to_string(bank) + ": erase done, blank check passed, program done, verify passed\r\n";
    }
    EXPECT_EQ(log, expected) << "the head and the banks done, nothing more";

    // The next run ends the block left open and starts its own after it.
    forms::UseBackend(&backend);
    NewWindow();
    EXPECT_TRUE(AutoFlash(image));
    const std::string next = ReadFile(RunLogFileName);
    EXPECT_EQ(next.substr(0, expected.size() + 2), expected + "\r\n");
    EXPECT_EQ(next.find("== KorrinFlash run ==", expected.size()), expected.size() + 2);
    EXPECT_NE(next.find("\r\nResult: PASS\r\n", expected.size()), std::string::npos);
  }
}

// A run that ends before its first erase writes its block whole at the end: the same lines
// in the same order as a block written ahead.
TEST_F(RunLogTest, RunEndedBeforeTheFirstEraseWritesItsBlockWhole) {
  sim::NotebookConfig config;
  config.faults.ackOverride = 0x00;
  Boot(config);
  ASSERT_FALSE(AutoFlash(SampleImage(kBank)));
  const std::vector<std::string> lines = StableLines();
  const std::vector<std::string> expected = {
      "Program version: " KORRINFLASH_VERSION_TEXT,
      ComputerLine(),
      "Mode: automatic visible",
      "Image: R341.Bin, 65536 bytes, SHA-256 " + Sha256(SampleImage(kBank)),
      "Chip ID: not identified",
      "Backup: none",
      "Banks: none erased",
      "End command: not sent",
      "BIN checksum: 0x00000000",
      "ROM checksum: -",
      "Result: Fail",
      "Exit code: 1",
  };
  EXPECT_EQ(lines, expected);
}

// An image the run refuses before reading it whole is not described by a digest.
TEST_F(RunLogTest, RefusedImageIsNamedWithItsSizeAndNoDigest) {
  Boot();
  ASSERT_FALSE(AutoFlash(std::vector<uint8_t>(16 * 1024 * 1024 + 1, 0x5A)));
  const std::vector<std::string> lines = StableLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[3], "Image: R341.Bin, 16777217 bytes, not read");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Banks: none erased"), lines.end());
}

// With /backup the block names the run's own backup file and the SHA-256 of its bytes on
// disk, and an earlier backup stays as it was beside it.
TEST_F(RunLogTest, BackupRunNamesItsNewFileAndItsSha256AndLeavesTheEarlierOne) {
  Boot();
  const std::vector<uint8_t> old = SampleImage(static_cast<uint32_t>(Notebook().Flash().size()), 3);
  std::copy(old.begin(), old.end(), Notebook().Flash().begin());
  const std::string earlier = "the flash as an earlier run found it";
  WriteFile("Flash_backup-20200101-000000.bin", earlier);
  os::SetProgramArguments({L"/backup"});
  ASSERT_TRUE(AutoFlash(SampleImage(kBank + 10)));
  std::vector<std::string> backups;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Flash_backup", 0) == 0) backups.push_back(name);
  }
  std::sort(backups.begin(), backups.end());
  ASSERT_EQ(backups.size(), 2u) << testing::PrintToString(backups);
  EXPECT_EQ(backups[0], "Flash_backup-20200101-000000.bin");
  EXPECT_EQ(ReadFile(backups[0]), earlier);
  EXPECT_TRUE(std::regex_match(backups[1], std::regex(R"(Flash_backup-\d{8}-\d{6}\.bin)"))) << backups[1];
  const std::string written = ReadFile(backups[1]);
  EXPECT_EQ(written, std::string(old.begin(), old.begin() + 2 * kBank));
  const std::vector<std::string> lines = StableLines();
  EXPECT_EQ(lines[6], "Backup: " + backups[1] + ", " + std::to_string(written.size()) + " bytes, SHA-256 " +
                          Sha256(written))
      << "after the chip, before bank 0";
}

}  // namespace
