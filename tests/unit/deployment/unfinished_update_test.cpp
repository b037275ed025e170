// The machine's record of an unfinished update outweighs the version the notebook shows:
// its version bytes lie in the first bank, so a notebook cut off after that bank shows the
// target. While the record holds a mark (or cannot be read) /check never answers current
// and /silent never leaves the notebook alone, and both blocks name the mark.
#include <gtest/gtest.h>

#include "deployment/exit_codes.h"
#include "deployment/modes/machine_record.h"
#include "platform/os/machine_store.h"
#include "tests/unit/deployment/launcher_mode_fixture.h"

namespace {

const std::vector<std::string> kReadThenFlash = {"identify", "check flasher", "quiet flasher /version", "record",
                                                 "flasher /unattended"};

// The notebook shows its row's target, 3.41.
FakeLauncher ShowingTheTarget() {
  FakeLauncher launcher;
  launcher.target = "3.41";
  launcher.versionFile = "3.41";
  return launcher;
}

const os::StoredValues kMark = {{UnfinishedImageValue, "R341.Bin"},
                                {UnfinishedSha256Value, "ab12"},
                                {UnfinishedTimeValue, "2026-12-14T15:39:03+00:00"}};

using UnfinishedUpdateTest = LauncherModeTest;

TEST_F(UnfinishedUpdateTest, AMarkOrAnUnreadableRecordMakesACurrentLookingNotebookNeedTheUpdate) {
  struct Case {
    const char* what;
    os::StoredValues values;
    bool unreadable;
    int check;
    int silent;
    std::string logLine;  // "" for none
  };
  const Case cases[] = {
      {"no record", {}, false, ExitCodeDone, ExitCodeAlreadyCurrent, ""},
      {"a confirmed update only", {{ConfirmedVersionValue, "3.41"}}, false, ExitCodeDone, ExitCodeAlreadyCurrent, ""},
      {"a mark", kMark, false, ExitCodeUpdateApplies, ExitCodeFailedPartlyWritten,
       "Unfinished update: R341.Bin, SHA-256 ab12, since 2026-12-14T15:39:03+00:00"},
      {"a mark of which only the hash is left", {{UnfinishedSha256Value, "ab12"}}, false, ExitCodeUpdateApplies,
       ExitCodeFailedPartlyWritten, "Unfinished update: , SHA-256 ab12, since "},
      {"a record that cannot be read", {}, true, ExitCodeUpdateApplies, ExitCodeFailedPartlyWritten,
       "Unfinished update: machine record not readable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const wchar_t* mode : {L"/check", L"/silent"}) {
      os::SetMachineStore(c.values);
      os::SetMachineStoreFailing(c.unreadable, false);
      FakeLauncher launcher = ShowingTheTarget();
      const bool check = mode == std::wstring(L"/check");
      EXPECT_EQ(Run(launcher, {mode}), check ? c.check : c.silent);
      // The flasher here leaves the mark as it was: the run counts as partly written.
      if (!check && c.silent == ExitCodeFailedPartlyWritten) {
        EXPECT_EQ(launcher.steps, kReadThenFlash);
      }
      const std::string log = Log();
      if (c.logLine.empty()) {
        EXPECT_EQ(log.find("Unfinished update"), std::string::npos) << log;
      } else {
        EXPECT_NE(log.find("\r\n" + c.logLine + "\r\n"), std::string::npos) << log;
      }
    }
  }
}

TEST_F(UnfinishedUpdateTest, TheMarkTakesTheConfirmedRecordAwayAndOnlyClearingTakesTheMark) {
  const RecordedImage image{"R341.Bin", "ab12", "2026-12-14T15:39:03+00:00"};
  os::SetMachineStore({{"Other", "kept"}});
  ASSERT_TRUE(RecordConfirmedUpdate("3.41", image));
  ASSERT_TRUE(MarkUpdateUnfinished({"R350.Bin", "cd34", "2026-12-15T10:00:00+00:00"}));
  MachineRecord record = ReadMachineRecord();
  EXPECT_FALSE(record.confirmedVersion);
  EXPECT_FALSE(record.confirmed);
  ASSERT_TRUE(record.unfinished);
  EXPECT_EQ(record.unfinished->sha256, "cd34");
  EXPECT_TRUE(UpdateMayBeUnfinished(record));

  ASSERT_TRUE(RecordUnconfirmedUpdate(image));
  ASSERT_TRUE(ClearUnfinishedUpdate());
  record = ReadMachineRecord();
  EXPECT_FALSE(UpdateMayBeUnfinished(record));
  ASSERT_TRUE(record.unconfirmed) << "clearing the mark leaves what /silent saw unconfirmed";
  EXPECT_EQ(os::ReadMachineStore()->count("Other"), 1u);

  os::SetMachineStoreFailing(false, true);
  EXPECT_FALSE(MarkUpdateUnfinished(image));
}

}  // namespace
