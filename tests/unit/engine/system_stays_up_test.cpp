// A flash run holds the machine up (no sleep, no log-off or shutdown) while it talks to
// the EC, and lets it go on every way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine_fixture.h"
#include "flasher/engine/flash_procedure.h"
#include "flasher/engine/flash_run_scope.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/image_size.h"
#include "platform/os/system_stays_up.h"
#include "tests/unit/sample_image.h"

namespace enginetest {
namespace {

// Notes whether the machine was held up each time the run showed a status line.
class HeldUpWatch : public FlashRunWindow {
 public:
  int linesHeldUp = 0;
  int linesLetGo = 0;

  void SetStatusCaption(const std::wstring&) override {}
  void RepaintStatusLabel() override {}
  void AppendStatusLine() override { ++(os::SystemHeldUp() ? linesHeldUp : linesLetGo); }
  void SetProgress(int) override {}
  void ShowPercent(const std::wstring&) override {}
  void RepaintWindow() override {}
  void ShowChecksum(const std::wstring&) override {}
  void ShowEcVersion() override {}
  void Pause(uint32_t) override {}
};

class SystemStaysUpTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    os::ResetSystemStaysUpCalls();
  }
  void TearDown() override {
    if (gFlashRun.ImageFile) std::fclose(gFlashRun.ImageFile);
    gFlashRun.ImageFile = nullptr;
    EngineTest::TearDown();
  }

  static void ExpectLetGo(int holds, const std::string& what) {
    EXPECT_FALSE(os::SystemHeldUp()) << what;
    EXPECT_EQ(os::SystemStaysUpCalls().holds, holds) << what;
    EXPECT_EQ(os::SystemStaysUpCalls().releases, holds) << what;
  }
};

std::FILE* ImageFile(uint32_t size) {
  std::FILE* file = std::tmpfile();
  const std::vector<uint8_t> image = SampleImage(size);
  if (!image.empty()) std::fwrite(image.data(), 1, image.size(), file);
  std::rewind(file);
  return file;
}

std::FILE* FileBeyondSixteenMegabytes() {
  std::FILE* file = std::tmpfile();
  std::fseek(file, MaxImageSize, SEEK_SET);
  std::fputc(0x00, file);
  std::rewind(file);
  return file;
}

TEST_F(SystemStaysUpTest, FlashRunHoldsTheMachineUpAndLetsItGoOnEveryWayOut) {
  struct WayOut {
    const char* name;
    std::function<void(sim::NotebookConfig&)> fault;
    std::function<std::FILE*()> image;
    uint8_t result;
    int holds;
  };
  const auto none = [](sim::NotebookConfig&) {};
  const auto bank = [] { return ImageFile(BankSize + 10); };
  const WayOut cases[] = {
      {"verified", none, bank, 1, 1},
      {"handshake refused", [](sim::NotebookConfig& c) { c.faults.ackOverride = 0x5A; }, bank, 0, 1},
      {"blank check failed", [](sim::NotebookConfig& c) { c.faults.unerasableBank = 0; }, bank, 0, 1},
      {"verify failed",
       [](sim::NotebookConfig& c) {
         c.faults.stuckBitAddress = 3;
         c.faults.stuckBitMask = 0xFF;
       },
       bank, 0, 1},
      {"EC stops answering", [](sim::NotebookConfig& c) { c.faults.ecStopsAfterCommandWrites = 2000; }, bank, 0, 1},
      {"flash stays busy",
       [](sim::NotebookConfig& c) {
         c.faults.flashStaysBusy = true;
         c.accessCostUs = 50;
       },
       bank, 0, 1},
      {"empty image", none, [] { return ImageFile(0); }, 0, 1},
      {"image too large, nothing touched", none, FileBeyondSixteenMegabytes, 0, 0},
  };
  for (const WayOut& c : cases) {
    os::ResetSystemStaysUpCalls();
    sim::NotebookConfig config;
    c.fault(config);
    Boot(config);
    Notebook().EnableTrace(false);
    std::fill(Notebook().Flash().begin(), Notebook().Flash().end(), 0x5A);
    gFlashRun.ImageFile = c.image();
    HeldUpWatch watch;
    testing::internal::CaptureStdout();
    const uint8_t result = RunFlashProcedure(watch, 0xFE);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, c.result) << c.name;
    std::fclose(gFlashRun.ImageFile);
    gFlashRun.ImageFile = nullptr;
    if (c.holds > 0) {
      EXPECT_GT(watch.linesHeldUp, 0) << c.name << ": held up while it talks to the EC";
      EXPECT_EQ(os::SystemStaysUpCalls().reason, SystemHeldUpReason) << c.name;
    }
    ExpectLetGo(c.holds, c.name);
  }
}

TEST_F(SystemStaysUpTest, ScopeLetsTheMachineGoWhenThrownOut) {
  Boot();
  try {
    FlashRunScope scope;
    scope.TurnKeyboardOff();
    EXPECT_TRUE(os::SystemHeldUp());
    throw std::runtime_error("out");
  } catch (const std::runtime_error&) {
  }
  ExpectLetGo(1, "thrown out");
}

}  // namespace
}  // namespace enginetest
