// The way out of a bank when the EC stops answering at its very end: a bank whose protect
// command times out has not passed, and a failed bank whose end command times out names the
// time-out instead of its own failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "flasher/engine/flash_procedure.h"
#include "flasher/engine/flash_run_state.h"
#include "status_lines_window.h"
#include "tests/unit/sample_image.h"

namespace enginetest {
namespace {

constexpr uint16_t kCommandPort = 0x3F4;
constexpr uint8_t kEndCommand = 0xFE;

bool IsCommandWrite(const sim::PortEvent& e) { return e.isWrite && e.port == kCommandPort; }

class BankWayOutTest : public EngineTest {
 protected:
  void TearDown() override {
    if (gFlashRun.ImageFile) std::fclose(gFlashRun.ImageFile);
    gFlashRun.ImageFile = nullptr;
    EngineTest::TearDown();
  }

  // A one-bank run on a fresh machine holding old firmware; the window keeps the status lines.
  uint8_t Run(const sim::NotebookConfig& config) {
    Boot(config);
    std::fill(Notebook().Flash().begin(), Notebook().Flash().end(), 0x5A);
    if (gFlashRun.ImageFile) std::fclose(gFlashRun.ImageFile);
    const std::vector<uint8_t> image = SampleImage(100);
    gFlashRun.ImageFile = std::tmpfile();
    std::fwrite(image.data(), 1, image.size(), gFlashRun.ImageFile);
    std::rewind(gFlashRun.ImageFile);
    window = StatusLinesWindow{};
    testing::internal::CaptureStdout();
    const uint8_t result = RunFlashProcedure(window, kEndCommand);
    testing::internal::GetCapturedStdout();
    return result;
  }

  StatusLinesWindow window;
};

TEST_F(BankWayOutTest, EcThatStopsAtTheEndOfABankFailsTheRunAndIsNamed) {
  struct Case {
    const char* name;
    int unerasableBank;
    // The command write, counted from 1, whose wait for the EC runs out, found in the
    // healthy run's trace.
    std::function<int(const std::vector<sim::PortEvent>&)> stoppingWrite;
    std::vector<std::wstring> lastLines;
  };
  const Case cases[] = {
      {"the verified bank's protect, the last write before the end command", -1,
       [](const std::vector<sim::PortEvent>& trace) {
         return static_cast<int>(std::count_if(trace.begin(), trace.end(), IsCommandWrite)) - 1;
       },
       {L"Start Verify....", EcTimeoutText, L"Verify Fail!!"}},
      {"the end command after a failed blank check", 0,
       [](const std::vector<sim::PortEvent>& trace) {
         int writes = 0;
         for (const sim::PortEvent& e : trace) {
           writes += IsCommandWrite(e);
           if (IsCommandWrite(e) && e.value == kEndCommand) break;
         }
         return writes;
       },
       {L"Check Block....", EcTimeoutText, L"Verify Fail!!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::NotebookConfig config;
    config.faults.unerasableBank = c.unerasableBank;
    Run(config);
    config.faults.ecStopsAfterCommandWrites = c.stoppingWrite(TakeTrace());
    EXPECT_EQ(Run(config), 0);
    const std::vector<std::wstring>& lines = window.lines;
    ASSERT_GE(lines.size(), c.lastLines.size());
    EXPECT_EQ(std::vector<std::wstring>(lines.end() - static_cast<long>(c.lastLines.size()), lines.end()), c.lastLines);
    EXPECT_TRUE(Notebook().KeyboardEnabled());
  }
}

}  // namespace
}  // namespace enginetest
