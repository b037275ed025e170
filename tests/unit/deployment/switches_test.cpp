// Each deployment switch is "/name" or "-name" in any case, and nothing else; the backup
// switch gives each run a new file in the program's folder named after its start.
#include <gtest/gtest.h>

#include <regex>

#include "deployment/flasher_modes.h"
#include "deployment/modes/backup_file.h"
#include "deployment/modes/switches.h"
#include "platform/os/program_files.h"

namespace {

// Each row pairs one argument list with the three flags it must give. Rows with no flag set are
// the near misses: no prefix, a doubled prefix, an extra letter, a lone slash, a blank argument
// and an empty list.
TEST(DeploymentSwitchesTest, EachSwitchInAnyCaseWithEitherPrefixAndNothingElse) {
  struct Case {
    std::vector<std::wstring> arguments;
    bool unattended, backup, silent;
  };
  // An argument matches as a whole: "/silent /unattended" passed as one argument sets neither
  // flag, while "/unattended" and "/backup" as two arguments set both. An unknown argument such as
  // "x" does not stop a later switch from counting.
  const Case cases[] = {
      {{}, false, false, false},
      {{L" "}, false, false, false},
      {{L"/backup"}, false, true, false},
      {{L"-BACKUP"}, false, true, false},
      {{L"x", L"/BackUp"}, false, true, false},
      {{L"backup"}, false, false, false},
      {{L"/backups"}, false, false, false},
      {{L"--backup"}, false, false, false},
      {{L"/"}, false, false, false},
      {{L" ", L"-Unattended"}, true, false, false},
      {{L"/unattended", L"/backup"}, true, true, false},
      {{L"/SILENT"}, false, false, true},
      {{L"/silent /unattended"}, false, false, false},
  };
  for (const Case& c : cases) {
    const DeploymentSwitches switches = ParseDeploymentSwitches(c.arguments);
    std::string what;
    // The bar after each argument shows where it ends, so two arguments print as
    // "/unattended|/backup|" and a single one holding a space as "/silent /unattended|".
    for (const std::wstring& argument : c.arguments) what += std::string(argument.begin(), argument.end()) + "|";
    EXPECT_EQ(switches.unattended, c.unattended) << what;
    EXPECT_EQ(switches.backup, c.backup) << what;
    EXPECT_EQ(switches.silent, c.silent) << what;
  }
}

// The switches that read the running version: each alone, none standing in for another.
TEST(DeploymentSwitchesTest, VersionForceAndCheckAreSwitchesOfTheirOwn) {
  struct Case {
    std::vector<std::wstring> arguments;
    bool version, force, check;
  };
  const Case cases[] = {
      {{L"/version"}, true, false, false},   {{L"-VERSION"}, true, false, false},
      {{L"/versions"}, false, false, false}, {{L"version"}, false, false, false},
      {{L"/silent", L"/Force"}, false, true, false}, {{L"/check"}, false, false, true},
      {{L"-Check", L"/force"}, false, true, true},   {{L"/check/force"}, false, false, false},
  };
  for (const Case& c : cases) {
    const DeploymentSwitches switches = ParseDeploymentSwitches(c.arguments);
    std::string what;
    for (const std::wstring& argument : c.arguments) what += std::string(argument.begin(), argument.end()) + "|";
    EXPECT_EQ(switches.version, c.version) << what;
    EXPECT_EQ(switches.force, c.force) << what;
    EXPECT_EQ(switches.check, c.check) << what;
    // The silent flag is left out of this check because one row passes "/silent" beside "/Force".
    EXPECT_FALSE(switches.unattended || switches.backup) << what;
  }
}

// The program folder and arguments are shared state that RequestedBackupFile reads for itself, so
// the test sets them before each call and empties them at the end for the tests that follow.
TEST(DeploymentSwitchesTest, BackupFileIsNewInTheProgramFolderNamedAfterTheLocalStartTime) {
  EXPECT_EQ(BackupFileName("20261214-213000"), "Flash_backup-20261214-213000.bin");
  os::SetProgramFolder("kit");
  os::SetProgramArguments({});
  EXPECT_FALSE(deployment::RequestedBackupFile().has_value());
  os::SetProgramArguments({L"/backup"});
  // The clock is read on both sides of the call because the second may turn over in between: with
  // 213000 before and 213001 after, either stamp is a right name.
  const std::string before = os::LocalTimeForFileName();
  const std::optional<std::filesystem::path> file = deployment::RequestedBackupFile();
  const std::string after = os::LocalTimeForFileName();
  // An assertion rather than an expectation, since the lines below dereference the optional.
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->parent_path(), std::filesystem::path("kit"));
  const std::string name = file->filename().string();
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(Flash_backup-\d{8}-\d{6}\.bin)"))) << name;
  EXPECT_TRUE(name == BackupFileName(before) || name == BackupFileName(after)) << name;
  os::SetProgramArguments({});
  os::SetProgramFolder({});
}

}  // namespace
