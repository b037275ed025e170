// No half-written files: uiset.ini, Flash_log.txt and EC_version.txt are each written to a
// temporary file in the same folder and renamed over the old one, so a write that fails
// (the temporary file cannot be made, the disk is full, the rename fails) leaves the old
// bytes and no temporary file, and is reported as any failure to write them is.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "lifecycle_fixture.h"
#include "platform/os/file_write.h"

namespace {

class ResultFilesTest : public LifecycleTest {
 protected:
  void TearDown() override {
    os::ClearFileWriteFaults();
    LifecycleTest::TearDown();
  }
};

// The files of an earlier run, each of them different from what this run writes.
const std::string kOldSettings = [] {
  std::string settings = LifecycleSettings(0, true, false, true);
  settings.replace(settings.find("AutoFlash=1"), 11, "AutoFlash=5");  // written back as 1
  return settings;
}();
constexpr const char* kOldFlashLog = "Fail\r\n";
constexpr const char* kOldVersion = "3.30\r\n";

TEST_F(ResultFilesTest, FileWhoseWriteFailsKeepsItsOldBytesAndTheRunReportsItAsBefore) {
  struct Case {
    const char* file;
    std::optional<os::FileWriteStep> fault;  // nothing: a folder stands in the temporary file's way
  };
  const Case cases[] = {
      {"uiset.ini", std::nullopt},     {"uiset.ini", os::FileWriteStep::Write},
      {"uiset.ini", os::FileWriteStep::Rename},
      {"Flash_log.txt", std::nullopt}, {"Flash_log.txt", os::FileWriteStep::Write},
      {"Flash_log.txt", os::FileWriteStep::Rename},
      {"EC_version.txt", std::nullopt}, {"EC_version.txt", os::FileWriteStep::Write},
      {"EC_version.txt", os::FileWriteStep::Rename},
  };
  WriteFile("notebook.machine", std::string(kLifecycleMachine) + "instant-flash=1\n");
  WriteFile("R341.Bin", std::string(70000, '\x3C'));
  for (const Case& c : cases) {
    const std::string what = std::string(c.file) + (c.fault ? " step " + std::to_string(static_cast<int>(*c.fault))
                                                             : " temporary file blocked");
    SCOPED_TRACE(what);
    std::filesystem::remove_all(std::string(c.file) + ".tmp");
    std::filesystem::remove("KorrinFlash.log");
    WriteFile("uiset.ini", kOldSettings);
    WriteFile("Flash_log.txt", kOldFlashLog);
    WriteFile("EC_version.txt", kOldVersion);
    os::ClearFileWriteFaults();
    if (c.fault) {
      os::SetFileWriteFault(c.file, *c.fault);
    } else {
      std::filesystem::create_directories(std::string(c.file) + ".tmp/in-the-way");
    }
    const bool flashLogFails = std::string(c.file) == "Flash_log.txt";
    // A verified flash whose Flash_log.txt cannot be written ends with 1, as it always did.
    EXPECT_EQ(StartAndActivate(), flashLogFails ? 1 : 0);
    const std::string settings = LifecycleSettings(0, true, false, true);
    EXPECT_EQ(ReadFile("uiset.ini"), std::string(c.file) == "uiset.ini" ? kOldSettings : settings);
    EXPECT_EQ(ReadFile("Flash_log.txt"), flashLogFails ? kOldFlashLog : "PASS\r\n");
    EXPECT_EQ(ReadFile("EC_version.txt"), std::string(c.file) == "EC_version.txt" ? kOldVersion : "00000\r\n");
    const std::string log = ReadFile("KorrinFlash.log");
    EXPECT_NE(log.find(flashLogFails ? "\r\nResult: PASS, but Flash_log.txt not written\r\nExit code: 1\r\n"
                                     : "\r\nResult: PASS\r\nExit code: 0\r\n"),
              std::string::npos)
        << log;
    for (const char* name : {"uiset.ini.tmp", "Flash_log.txt.tmp", "EC_version.txt.tmp", "system32/inpout32.dll.tmp"}) {
      if (!c.fault && std::string(c.file) + ".tmp" == name) {
        EXPECT_TRUE(std::filesystem::is_directory(std::string(name) + "/in-the-way")) << "not ours, left alone";
      } else {
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
      }
    }
  }
}

}  // namespace
