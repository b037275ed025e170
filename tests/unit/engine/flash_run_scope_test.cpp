// The run scope gives back what it took, and only that, on every way out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "engine_fixture.h"
#include "protocol/kbc8042.h"
#include "flasher/engine/flash_run_scope.h"
#include "flasher/engine/flash_run_state.h"

namespace enginetest {
namespace {

// Each test starts from a booted simulated machine with an image file of its own. The scope is
// judged from outside, by the keyboard commands in the port trace, the fields of gFlashRun and the
// number of descriptors the process has open.
class FlashRunScopeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Boot();
    // ctest runs the tests of this fixture side by side in one folder.
    imagePath_ = std::string("scope_image_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bin";
    // AnInnerScopeLeavesWhatTheOuterOneTook reads the first letter of this text back, so it must
    // go on starting with 'i'.
    std::ofstream(imagePath_) << "image";
  }
  void TearDown() override {
    std::filesystem::remove(imagePath_);
    EngineTest::TearDown();
  }

  std::string imagePath_;

  // The keyboard commands written to the 8042 since the last call.
  std::vector<uint8_t> KeyboardCommands() {
    std::vector<uint8_t> commands;
    // Only writes to the command port are kept, so status reads and data bytes in the trace do not
    // disturb the comparison.
    for (const sim::PortEvent& e : TakeTrace()) {
      if (e.isWrite && e.port == KbcCommandPort) commands.push_back(e.value);
    }
    return commands;
  }

  static size_t OpenDescriptors() {
    // The open directory takes a descriptor itself and is counted too. That is the same in both
    // readings, so only their difference means something.
    const std::filesystem::directory_iterator fds("/proc/self/fd");
    return static_cast<size_t>(std::distance(begin(fds), end(fds)));
  }
};

struct WayOut {
  const char* name;
  // Takes what it needs from the scope and leaves it one way or another.
  std::function<void(FlashRunScope&, const std::string& image)> use;
  // What the trace must hold once the scope is gone; empty where the keyboard was never turned
  // off, since an enable without a disable is wrong too.
  std::vector<uint8_t> keyboardCommands;
};

TEST_F(FlashRunScopeTest, GivesBackWhatItTookOnEveryWayOut) {
  const WayOut cases[] = {
      {"took all, left at the end",
       [](FlashRunScope& scope, const std::string& image) {
         // A failed ASSERT returns from this lambda only, so the checks after the scope still run
         // for the case.
         ASSERT_TRUE(scope.OpenImage(image));
         scope.TurnKeyboardOff();
         scope.AllocateBankHalves();
       },
       {KbcCmdDisableKeyboard, KbcCmdEnableKeyboard}},
      {"took all, thrown out",
       [](FlashRunScope& scope, const std::string& image) {
         ASSERT_TRUE(scope.OpenImage(image));
         scope.AllocateBankHalves();
         scope.TurnKeyboardOff();
         throw std::runtime_error("out");
       },
       {KbcCmdDisableKeyboard, KbcCmdEnableKeyboard}},
      {"keyboard only", [](FlashRunScope& scope, const std::string&) { scope.TurnKeyboardOff(); },
       {KbcCmdDisableKeyboard, KbcCmdEnableKeyboard}},
      {"file and halves, no keyboard",
       [](FlashRunScope& scope, const std::string& image) {
         ASSERT_TRUE(scope.OpenImage(image));
         scope.AllocateBankHalves();
       },
       {}},
      {"no such file", [](FlashRunScope& scope, const std::string&) { EXPECT_FALSE(scope.OpenImage("missing.bin")); },
       {}},
      {"no path", [](FlashRunScope& scope, const std::string&) { EXPECT_FALSE(scope.OpenImage(std::nullopt)); }, {}},
  };
  for (const WayOut& c : cases) {
    const size_t descriptors = OpenDescriptors();
    try {
      // The scope lives inside the try block, so its destructor has run before the checks below,
      // both at a normal end and when the exception unwinds it.
      FlashRunScope scope;
      c.use(scope, imagePath_);
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(KeyboardCommands(), c.keyboardCommands) << c.name;
    EXPECT_TRUE(Notebook().KeyboardEnabled()) << c.name;
    EXPECT_FALSE(gFlashRun.FlashImage[0] || gFlashRun.FlashImage[1]) << c.name;
    EXPECT_EQ(gFlashRun.ImageFile, nullptr) << c.name;
    EXPECT_EQ(OpenDescriptors(), descriptors) << c.name << ": the file is closed";
  }
}

TEST_F(FlashRunScopeTest, AnInnerScopeLeavesWhatTheOuterOneTook) {
  FlashRunScope outer;
  ASSERT_TRUE(outer.OpenImage(imagePath_));
  std::FILE* image = gFlashRun.ImageFile;
  {
    // The inner scope takes the keyboard and the halves but not the file. ImageFile is shared
    // through gFlashRun, so a scope that closed whatever it found there would take the file from
    // the outer one.
    FlashRunScope inner;
    inner.TurnKeyboardOff();
    inner.AllocateBankHalves();
  }
  EXPECT_EQ(KeyboardCommands(), (std::vector<uint8_t>{KbcCmdDisableKeyboard, KbcCmdEnableKeyboard}));
  EXPECT_FALSE(gFlashRun.FlashImage[0] || gFlashRun.FlashImage[1]);
  EXPECT_EQ(gFlashRun.ImageFile, image) << "the run's caller still holds its file";
  // An unchanged pointer could still belong to a closed stream; reading the first byte shows that
  // the file is open and still at its start.
  EXPECT_EQ(std::fgetc(image), 'i');
}

}  // namespace
}  // namespace enginetest
