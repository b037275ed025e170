// The 8042 keyboard controller: the keyboard gate commands, taken a while after they are
// written; the keystroke byte in its output buffer; a controller that never empties its
// input buffer.
#include <gtest/gtest.h>

#include <string>

#include "notebook_fixture.h"
#include "platform/os/clock.h"
#include "protocol/kbc8042.h"

namespace simtest {
namespace {

constexpr uint8_t kOutputFull = 0x01;
constexpr uint8_t kEnterReleased = 0x9C;

class Kbc8042Test : public NotebookTest {
 protected:
  // Port accesses take no time: the test moves the clock itself.
  sim::Notebook& BootStill(sim::NotebookConfig config = {}) {
    config.accessCostUs = 0;
    return Boot(config, false);
  }
};

TEST_F(Kbc8042Test, CommandKeepsInputFullUntilTakenAndActsOnlyThen) {
  for (const uint32_t delayUs : {1u, 20u, 150u}) {
    SCOPED_TRACE(delayUs);
    sim::NotebookConfig config;
    config.kbcTakeDelayUs = delayUs;
    config.kbcKeyByte.reset();
    BootStill(config);
    EXPECT_EQ(notebook().In(KbcStatusPort), 0x00);
    notebook().Out(KbcCommandPort, KbcCmdDisableKeyboard);
    EXPECT_EQ(notebook().In(KbcStatusPort), KbcStatusInputFull);
    os::AdvanceVirtualClockUs(delayUs - 1);
    EXPECT_EQ(notebook().In(KbcStatusPort), KbcStatusInputFull);
    EXPECT_TRUE(notebook().KeyboardEnabled()) << "not taken yet";
    os::AdvanceVirtualClockUs(1);
    EXPECT_EQ(notebook().In(KbcStatusPort), 0x00);
    EXPECT_FALSE(notebook().KeyboardEnabled());
    EXPECT_TRUE(notebook().Violations().empty());
  }
}

// The input buffer holds one byte: the later command replaces the earlier, which is lost.
TEST_F(Kbc8042Test, CommandWrittenIntoAFullInputBufferIsRecordedAndReplacesTheWaitingOne) {
  BootStill();
  notebook().Out(KbcCommandPort, KbcCmdDisableKeyboard);
  notebook().Out(KbcCommandPort, KbcCmdEnableKeyboard);
  ASSERT_EQ(notebook().Violations().size(), 1u);
  EXPECT_EQ(notebook().Violations()[0],
            "kbc: command 0xAE written while input-buffer-full was set (0xAD not yet taken)");
  os::AdvanceVirtualClockUs(1000);
  EXPECT_TRUE(notebook().KeyboardEnabled());
}

TEST_F(Kbc8042Test, KeystrokeWaitsInTheOutputBufferUntilTheDataPortIsRead) {
  BootStill();
  EXPECT_EQ(notebook().In(KbcStatusPort), kOutputFull);
  EXPECT_EQ(notebook().In(KbcStatusPort), kOutputFull) << "reading the status leaves it";
  EXPECT_EQ(notebook().In(KbcDataPort), kEnterReleased);
  EXPECT_EQ(notebook().In(KbcStatusPort), 0x00);
  EXPECT_EQ(notebook().In(KbcDataPort), kEnterReleased) << "the data port keeps its last byte";
  EXPECT_EQ(notebook().In(KbcStatusPort), 0x00);
  EXPECT_TRUE(notebook().Violations().empty());

  sim::NotebookConfig noKey;
  noKey.kbcKeyByte.reset();
  BootStill(noKey);
  EXPECT_EQ(notebook().In(KbcStatusPort), 0x00);
  EXPECT_EQ(notebook().In(KbcDataPort), 0x00);
}

// No keystroke reaches the output buffer while the keyboard interface is off; once the
// controller has taken 0xAE the user's typing leaves the next byte there.
TEST_F(Kbc8042Test, NextKeystrokeComesOnlyOnceTheKeyboardIsOnAgain) {
  const sim::Notebook& machine = BootStill();
  notebook().In(KbcDataPort);
  notebook().Out(KbcCommandPort, KbcCmdDisableKeyboard);
  os::AdvanceVirtualClockUs(machine.Config().kbcTakeDelayUs);
  EXPECT_EQ(notebook().In(KbcStatusPort), 0x00);
  notebook().Out(KbcCommandPort, KbcCmdEnableKeyboard);
  EXPECT_EQ(notebook().In(KbcStatusPort), KbcStatusInputFull);
  os::AdvanceVirtualClockUs(machine.Config().kbcTakeDelayUs);
  EXPECT_EQ(notebook().In(KbcStatusPort), kOutputFull);
  EXPECT_EQ(notebook().In(KbcDataPort), kEnterReleased);
  EXPECT_TRUE(notebook().KeyboardEnabled());
  EXPECT_TRUE(notebook().Violations().empty());
}

TEST_F(Kbc8042Test, StuckControllerShowsInputFullAndTakesNoCommand) {
  sim::NotebookConfig config;
  config.faults.kbcStuck = true;
  config.kbcKeyByte.reset();
  BootStill(config);
  EXPECT_EQ(notebook().In(KbcStatusPort), KbcStatusInputFull);
  notebook().Out(KbcCommandPort, KbcCmdDisableKeyboard);
  notebook().Out(KbcCommandPort, KbcCmdDisableKeyboard);
  os::AdvanceVirtualClockUs(1000000);
  EXPECT_EQ(notebook().In(KbcStatusPort), KbcStatusInputFull);
  EXPECT_TRUE(notebook().KeyboardEnabled());
  EXPECT_TRUE(notebook().Violations().empty()) << "a host's timed wait gives up on it and writes anyway";
}

TEST_F(Kbc8042Test, OtherCommandsAreRecordedWhenTaken) {
  BootStill();
  notebook().Out(KbcCommandPort, 0xD1);
  os::AdvanceVirtualClockUs(notebook().Config().kbcTakeDelayUs);
  EXPECT_EQ(notebook().In(KbcStatusPort) & KbcStatusInputFull, 0);
  ASSERT_EQ(notebook().Violations().size(), 1u);
  EXPECT_EQ(notebook().Violations()[0], "kbc: unexpected command 0xD1");
}

}  // namespace
}  // namespace simtest
