// The 8042 keyboard controller: the keyboard gate commands and a controller that never
// empties its input buffer.
#include <gtest/gtest.h>

#include "notebook_fixture.h"
#include "protocol/kbc8042.h"

namespace simtest {
namespace {

class Kbc8042Test : public NotebookTest {};

TEST_F(Kbc8042Test, DisableAndEnableTheKeyboard) {
  Boot({}, false);
  EXPECT_TRUE(notebook().KeyboardEnabled());
  notebook().Out(KbcCommandPort, KbcCmdDisableKeyboard);
  EXPECT_EQ(notebook().In(KbcStatusPort) & KbcStatusInputFull, 0);
  EXPECT_FALSE(notebook().KeyboardEnabled());
  notebook().In(KbcDataPort);
  notebook().Out(KbcCommandPort, KbcCmdEnableKeyboard);
  EXPECT_TRUE(notebook().KeyboardEnabled());
  EXPECT_TRUE(notebook().Violations().empty());
}

TEST_F(Kbc8042Test, StuckControllerShowsInputFullAndTakesNoCommand) {
  sim::NotebookConfig config;
  config.faults.kbcStuck = true;
  Boot(config, false);
  EXPECT_EQ(notebook().In(KbcStatusPort) & KbcStatusInputFull, KbcStatusInputFull);
  notebook().Out(KbcCommandPort, KbcCmdDisableKeyboard);
  EXPECT_EQ(notebook().In(KbcStatusPort) & KbcStatusInputFull, KbcStatusInputFull);
  EXPECT_TRUE(notebook().KeyboardEnabled());
}

TEST_F(Kbc8042Test, OtherCommandsAreRecorded) {
  Boot({}, false);
  notebook().Out(KbcCommandPort, 0xD1);
  ASSERT_EQ(notebook().Violations().size(), 1u);
  EXPECT_NE(notebook().Violations()[0].find("0xD1"), std::string::npos);
}

}  // namespace
}  // namespace simtest
