// A flash run holds the machine up (no sleep, no log-off or shutdown) while it talks to
// the EC, and lets it go on every way out.
#include <gtest/gtest.h>
#include <unistd.h>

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
#include "status_lines_window.h"
#include "tests/unit/sample_image.h"

namespace enginetest {
namespace {

// Checks that the hold on the machine is taken once for a run and released the same number of
// times, however the run ends. The main test drives RunFlashProcedure through success, simulated
// faults and unusable images, with a StatusLinesWindow noting whether the hold was on as each line
// was shown. ExpectLetGo then compares the hold and release counts, which are shared by the whole
// process and so are reset before each run. A last test leaves a FlashRunScope by an exception.
class SystemStaysUpTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    os::ResetSystemStaysUpCalls();
  }
  // Closes an image file that a test left open when it stopped early. Tests that close it
  // themselves set the pointer to null, so it is not closed twice.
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

// The caller owns the file and must close it; a tmpfile is deleted at that point. The rewind lets
// the reader start at byte 0 after the write.
std::FILE* ImageFile(uint32_t size) {
  std::FILE* file = std::tmpfile();
  const std::vector<uint8_t> image = SampleImage(size);
  if (!image.empty()) std::fwrite(image.data(), 1, image.size(), file);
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
      {"image too large, nothing touched", none,
       [] {
         std::FILE* file = std::tmpfile();
         // Sets the length one byte over the limit without writing any data.
         return ftruncate(fileno(file), MaxImageSize + 1) == 0 ? file : nullptr;
       },
       0, 0},
  };
  for (const WayOut& c : cases) {
    // The counts would otherwise add up from case to case, and each row gives them for one run.
    os::ResetSystemStaysUpCalls();
    sim::NotebookConfig config;
    c.fault(config);
    Boot(config);
    Notebook().EnableTrace(false);
    std::fill(Notebook().Flash().begin(), Notebook().Flash().end(), 0x5A);
    gFlashRun.ImageFile = c.image();
    StatusLinesWindow window;
    testing::internal::CaptureStdout();
    const uint8_t result = RunFlashProcedure(window, 0xFE);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, c.result) << c.name;
    // The run leaves the file open, so the test closes it after each case.
    std::fclose(gFlashRun.ImageFile);
    gFlashRun.ImageFile = nullptr;
    // The row with no hold turns the image down before the machine is held, so its lines, if it
    // shows some, are not counted.
    if (c.holds > 0) {
      EXPECT_FALSE(window.lines.empty()) << c.name;
      // Equal counts mean that no line was shown before the hold began or after it ended.
      EXPECT_EQ(window.linesHeldUp, static_cast<int>(window.lines.size()))
          << c.name << ": every line of the run is shown while the machine is held up";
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
  // The scope is destroyed while the exception leaves the try block, so the release has already
  // happened here.
  ExpectLetGo(1, "thrown out");
}

}  // namespace
}  // namespace enginetest
