// The backup is asked for by "/backup" or "-backup" in any case, and by nothing else; each
// run's backup is a new file in the program's folder named after the local time it started.
#include <gtest/gtest.h>

#include <regex>

#include "flasher/app/backup_switch.h"
#include "platform/os/program_files.h"

namespace {

TEST(BackupSwitchTest, OnlyTheSwitchInAnyCaseAsksForTheBackup) {
  struct Case {
    std::vector<std::wstring> arguments;
    bool asked;
  };
  const Case cases[] = {
      {{}, false},
      {{L" "}, false},
      {{L"/backup"}, true},
      {{L"-BACKUP"}, true},
      {{L"x", L"/BackUp"}, true},
      {{L"backup"}, false},
      {{L"/backups"}, false},
      {{L"--backup"}, false},
  };
  os::SetProgramFolder("kit");
  for (const Case& c : cases) {
    os::SetProgramArguments(c.arguments);
    const std::optional<std::filesystem::path> file = RequestedBackupFile();
    const std::string what =
        c.arguments.empty() ? "none" : std::string(c.arguments.back().begin(), c.arguments.back().end());
    EXPECT_EQ(file.has_value(), c.asked) << what;
    if (!file) continue;
    EXPECT_EQ(file->parent_path(), std::filesystem::path("kit")) << what;
    EXPECT_TRUE(std::regex_match(file->filename().string(), std::regex(R"(Flash_backup-\d{8}-\d{6}\.bin)")))
        << file->filename();
  }
  os::SetProgramArguments({});
  os::SetProgramFolder({});
}

TEST(BackupSwitchTest, NameCarriesTheLocalTimeTheRunStarted) {
  EXPECT_EQ(BackupFileName("20261214-213000"), "Flash_backup-20261214-213000.bin");
  os::SetProgramArguments({L"/backup"});
  const std::string before = os::LocalTimeForFileName();
  const std::string name = RequestedBackupFile()->filename().string();
  const std::string after = os::LocalTimeForFileName();
  EXPECT_TRUE(name == BackupFileName(before) || name == BackupFileName(after)) << name;
  os::SetProgramArguments({});
}

}  // namespace
