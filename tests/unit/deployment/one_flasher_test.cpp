// A flasher that finds another one running says so and ends with 22; only one started by a
// person shows a box, since a deployment tool's (or Quillon's) flasher has nobody to close it.
#include <gtest/gtest.h>

#include "deployment/exit_codes.h"
#include "deployment/flasher_modes.h"
#include "deployment/modes/one_flasher.h"
#include "platform/os/program_files.h"
#include "platform/os/startup_box.h"

namespace {

TEST(OneFlasherTest, OnlyAFlasherStartedWithoutASwitchShowsTheBox) {
  struct Case {
    std::vector<std::wstring> arguments;
    bool box;
  };
  // The box's record is never cleared: the runs without a box come first.
  const Case cases[] = {{{L"/unattended"}, false}, {{L"/version"}, false}, {{L"-VERSION", L"/log=x"}, false}, {{}, true}};
  for (const Case& c : cases) {
    os::SetProgramArguments(c.arguments);
    testing::internal::CaptureStdout();
    EXPECT_EQ(deployment::RefuseSecondFlasher(), ExitCodeAnotherFlasherRunning);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(AnotherFlasherRunningText) + "\n");
    EXPECT_EQ(os::LastStartupBoxText(), c.box ? AnotherFlasherRunningText : "") << c.arguments.size();
  }
  os::SetProgramArguments({});
}

}  // namespace
