// Every flash run marks the machine's update unfinished before its first erase, flushed,
// and only a run that verified every bank and sent its end command clears it. An
// unattended run that fails while the mark is there ends 25 even when it failed before its
// own first erase: the flash is still as an earlier run left it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "deployment/modes/machine_record.h"
#include "deployment/modes/run_log_file.h"
#include "lifecycle_fixture.h"
#include "platform/os/machine_store.h"
#include "platform/os/program_files.h"
#include "platform/os/sha256.h"
#include "tests/support/engine_state.h"

namespace {

const std::string kImage(70000, '\x3C');  // two banks
const std::string kOlderFirmware(0x100000, '\x5A');

std::string ImageSha256() { return os::Sha256Hex(reinterpret_cast<const uint8_t*>(kImage.data()), kImage.size()); }

class UnfinishedUpdateRunTest : public LifecycleTest {
 protected:
  void SetUp() override {
    LifecycleTest::SetUp();
    WriteFile("flash.bin", kOlderFirmware);
    WriteFile("uiset.ini", LifecycleSettings(0, true, false, true));
    WriteFile("R341.Bin", kImage);
  }

  // One unattended run on the machine as it is, with these lines added to its machine file.
  int RunUnattended(const std::string& faults, const std::function<void()>& prepare = [] {}) {
    for (const char* file : {RunLogFileName, "state.txt", "system32/inpout32.dll"}) std::filesystem::remove(file);
    testsupport::ResetEngineState();
    NewWindow();
    setenv("KORRIN_SIM_MACHINE", std::filesystem::absolute("notebook.machine").c_str(), 1);
    WriteFile("notebook.machine", std::string(kLifecycleMachine) + faults);
    os::SetProgramArguments({L"/unattended"});
    prepare();
    return StartAndActivate();
  }

  static std::string Log() { return ReadFile(RunLogFileName); }
};

TEST_F(UnfinishedUpdateRunTest, AMarkLeftByAFailedRunOutweighsEveryLaterFailureUntilARunVerifies) {
  os::SetMachineStore({{ConfirmedVersionValue, "3.30"}, {ConfirmedImageValue, "R330.Bin"}});
  // Bank 1 fails after bank 0, which holds the version bytes, was written.
  EXPECT_EQ(RunUnattended("stuck-bit-address=0x10010\nstuck-bit-mask=0x01\n"), 25);
  MachineRecord record = ReadMachineRecord();
  ASSERT_TRUE(record.unfinished);
  EXPECT_EQ(record.unfinished->image, "R341.Bin");
  EXPECT_EQ(record.unfinished->sha256, ImageSha256());
  EXPECT_FALSE(record.unfinished->time.empty());
  EXPECT_FALSE(record.confirmedVersion) << "the mark takes the detection record away";
  EXPECT_NE(Log().find("\r\nUnfinished update: R341.Bin, SHA-256 " + ImageSha256() + ", since "), std::string::npos)
      << Log();

  struct Case {
    const char* what;
    std::string faults;
    std::function<void()> prepare;
  };
  const Case failuresBeforeTheFirstErase[] = {
      {"flash mode refused", "ack-override=0x00\n", [] {}},
      {"port library does not open", "", [] { unsetenv("KORRIN_SIM_MACHINE"); }},
      {"the mark cannot be written again", "", [] { os::SetMachineStoreFailing(false, true); }},
  };
  for (const Case& c : failuresBeforeTheFirstErase) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunUnattended(c.faults, c.prepare), 25);
    os::SetMachineStoreFailing(false, false);
    EXPECT_TRUE(UpdateMayBeUnfinished(ReadMachineRecord()));
    EXPECT_NE(Log().find("\r\nUnfinished update: R341.Bin, SHA-256 "), std::string::npos) << Log();
  }

  EXPECT_EQ(RunUnattended(""), 0);
  EXPECT_FALSE(UpdateMayBeUnfinished(ReadMachineRecord()));
  EXPECT_EQ(Log().find("Unfinished update"), std::string::npos) << Log();
}

// Nothing is erased on a machine that cannot remember that an update began: the run leaves
// flash mode and fails as one that never touched the flash.
TEST_F(UnfinishedUpdateRunTest, AMarkThatCannotBeWrittenRefusesTheRunBeforeItsFirstErase) {
  os::SetMachineStoreFailing(false, true);
  EXPECT_EQ(RunUnattended(""), 24);
  EXPECT_EQ(ReadFile("flash.bin"), kOlderFirmware);
  EXPECT_NE(ReadFile("state.txt").find("flash-mode=0"), std::string::npos) << ReadFile("state.txt");
  const std::string log = Log();
  for (const char* line : {"Banks: none erased", "End command: 0xFE", "Result: Fail", "Exit code: 24"}) {
    EXPECT_NE(log.find(std::string("\r\n") + line + "\r\n"), std::string::npos) << line << "\n" << log;
  }
  const std::vector<std::wstring>& status = Form1->Memo_status->Lines();
  EXPECT_NE(std::find(status.begin(), status.end(), L"Update record not written, not flashed!!"), status.end());
}

// Every bank verified, but the EC stopped answering just before the end command: it may
// still be in flash mode, and the update is not done.
TEST_F(UnfinishedUpdateRunTest, AVerifiedRunWhoseEndCommandDidNotGoOutIsPartlyWritten) {
  // The run's end command is its 706 588th write to the EC's command port.
  EXPECT_EQ(RunUnattended("ec-stops-after-command-writes=706587\n"), 25);
  const std::string log = Log();
  for (const char* line : {"Bank 1: erase done, blank check passed, program done, verify passed",
                           "End command: not sent", "Result: PASS", "Exit code: 25"}) {
    EXPECT_NE(log.find(std::string("\r\n") + line + "\r\n"), std::string::npos) << line << "\n" << log;
  }
  EXPECT_TRUE(UpdateMayBeUnfinished(ReadMachineRecord()));
}

}  // namespace
