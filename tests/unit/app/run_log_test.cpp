// KorrinFlash.log: the block each run leaves, its rotation, and a log that cannot be
// written leaving the run's outcome alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <regex>

#include "app_sim_fixture.h"
#include "flasher/app/auto_flash.h"
#include "flasher/app/run_log.h"
#include "tests/unit/sample_image.h"

namespace {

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
};

TEST_F(RunLogTest, PassingRunLeavesItsBlock) {
  Boot();
  const std::vector<uint8_t> image = SampleImage(kBank + 10);
  ASSERT_TRUE(AutoFlash(image));
  const uint32_t imageSum = std::accumulate(image.begin(), image.end(), 0u);
  const uint32_t bankSum = imageSum + (kBank - 10) * 0xFF;
  const std::vector<std::string> expected = {
      "Program version: " KORRINFLASH_VERSION_TEXT,
      "Mode: automatic visible",
      "Image: R341.Bin, 65546 bytes, byte sum " + Hex(imageSum),
      "Chip ID: EF 30 14 00",
      "Chip class: 256-byte pages, 64 KB block erase",
      "Bank 0: erase done, blank check passed, program done, verify passed",
      "Bank 1: erase done, blank check passed, program done, verify passed",
      "End command: 0xFE",
      "BIN checksum: " + Hex(bankSum),
      "ROM checksum: " + Hex(bankSum),
      "Result: PASS",
      "Exit code: 0",
      "Backup: none",
  };
  EXPECT_EQ(StableLines(), expected);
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
    const std::string earlier(c.logSize, 'x');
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

}  // namespace
