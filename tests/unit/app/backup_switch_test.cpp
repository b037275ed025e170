// The backup is asked for by "/backup" or "-backup" in any case, and by nothing else.
#include <gtest/gtest.h>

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
    EXPECT_EQ(file, c.asked ? std::optional(std::filesystem::path("kit") / "Flash_backup.bin") : std::nullopt)
        << (c.arguments.empty() ? "none" : std::string(c.arguments.back().begin(), c.arguments.back().end()));
  }
  os::SetProgramArguments({});
  os::SetProgramFolder({});
}

}  // namespace
