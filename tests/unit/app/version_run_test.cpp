// KorrinFlash started with /version: the version readout alone, whatever uiset.ini says
// about the readout, the automatic flash and the power warning; nothing flashed, uiset.ini
// left byte for byte, no box; the label in EC_version.txt and on standard output, and an
// exit code that says whether it was read.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "deployment/modes/run_log_file.h"
#include "lifecycle_fixture.h"
#include "platform/forms/application.h"
#include "platform/os/program_files.h"
#include "platform/os/system_error_boxes.h"

namespace {

// One mebibyte of a single byte value. The image put beside it is filled with 0x3C, so flashing
// even part of it would break the comparison with this string.
const std::string kFirmware(0x100000, '\x5A');

// A file SaveSettings would write otherwise ("BRAM Start index=0x30", the flags as 0 or 1):
// any write-back shows.
std::string SettingsAsTyped(int versionShow, bool autoFlash, bool warning) {
  std::string settings = LifecycleSettings(versionShow, autoFlash, warning, true);
  const size_t index = settings.find("BRAM Start index=0x30");
  // 21 is the length of "BRAM Start index=0x30". Decimal 48 is the same number as 0x30, so the
  // readout uses the same index and only the spelling differs. If the line were not found, replace
  // would throw on the npos position instead of leaving the text unaltered.
  settings.replace(index, 21, "BRAM Start index=48");
  return settings;
}

class VersionRunTest : public LifecycleTest {
 protected:
  void SetUp() override {
    LifecycleTest::SetUp();
    // The blank first argument and the capital V check that the option is found past an
    // empty-looking argument and in either case.
    os::SetProgramArguments({L" ", L"/Version"});
    WriteFile("flash.bin", kFirmware);
    WriteFile("R341.Bin", std::string(70000, '\x3C'));
    WriteFile("EC_version.txt", "0.99\r\n");  // an earlier run's
  }
  void TearDown() override {
    // The arguments are set through a free function and not held by the fixture, so they are
    // cleared here to keep /version from reaching a later test.
    os::SetProgramArguments({});
    LifecycleTest::TearDown();
  }

  int RunShowingNoBox(bool activated = true) {
    const int exitCode = activated ? StartAndActivate() : StartHidden();
    EXPECT_TRUE(Boxes().empty()) << testing::PrintToString(backend.DescribedRecord());
    EXPECT_TRUE(backend.Entries(forms::RecordEntry::What::ErrorBox).empty());
    EXPECT_TRUE(os::SystemErrorBoxesSuppressed());
    EXPECT_EQ(ReadFile("flash.bin"), kFirmware) << "nothing flashed";
    // SetUp writes no Flash_log.txt, so "<missing>" shows that the run did not create one.
    EXPECT_EQ(ReadFile("Flash_log.txt"), "<missing>");
    return exitCode;
  }

  static void ExpectLogLines(const std::vector<std::string>& lines) {
    const std::string log = ReadFile(RunLogCheckFileName);
    EXPECT_EQ(ReadFile(RunLogFileName), "<missing>") << "a readout's block stays out of the flash runs' log";
    EXPECT_EQ(log.find("== KorrinFlash run =="), log.rfind("== KorrinFlash run ==")) << log;
    for (const std::string& line : lines) {
      EXPECT_NE(log.find("\n" + line + "\r\n"), std::string::npos) << line << "\n" << log;
    }
  }
};

TEST_F(VersionRunTest, ReadsWhateverTheSettingsSayAboutItAndLeavesThemByteForByte) {
  struct Case {
    int versionShow;
    bool autoFlash, warning;
  };
  for (const Case& c : {Case{0, true, true}, Case{1, false, false}, Case{2, true, false}, Case{7, false, true}}) {
    SCOPED_TRACE(c.versionShow);
    std::remove(RunLogCheckFileName);
    const std::string settings = SettingsAsTyped(c.versionShow, c.autoFlash, c.warning);
    WriteFile("uiset.ini", settings);
    EXPECT_EQ(RunShowingNoBox(), 0);
    EXPECT_EQ(console, "EC firmware version: 1.10\n");
    EXPECT_EQ(ReadFile("EC_version.txt"), "1.10\r\n");
    EXPECT_EQ(ReadFile("uiset.ini"), settings);
    EXPECT_FALSE(Form1->Visible());
    ExpectLogLines({"Mode: version only", "EC version: 1.10", "Result: version read", "Exit code: 0"});
  }
}

// A deployment tool may start it hidden: the window is never activated.
TEST_F(VersionRunTest, RunsWithoutTheWindowEverBeingShown) {
  WriteFile("uiset.ini", SettingsAsTyped(0, false, false));
  EXPECT_EQ(RunShowingNoBox(false), 0);
  EXPECT_EQ(ReadFile("EC_version.txt"), "1.10\r\n");
}

TEST_F(VersionRunTest, WithUnattendedTooItStillFlashesNothing) {
  os::SetProgramArguments({L"/unattended", L"/version"});
  // Automatic flash is on, the image is present and /unattended comes first, yet /version decides
  // what the run does.
  WriteFile("uiset.ini", SettingsAsTyped(0, true, false));
  EXPECT_EQ(RunShowingNoBox(), 0);
  EXPECT_EQ(console, "EC firmware version: 1.10\n");
}

TEST_F(VersionRunTest, VersionNotReadEndsWithOneAndSaysWhy) {
  struct Case {
    const char* name;
    std::string settings;  // empty: no uiset.ini
    bool acpiEc;
    std::string output;
    std::string result;
  };
  const Case cases[] = {
      {"no EC on the ACPI ports", SettingsAsTyped(0, false, false), false,
       "ACPI port Ack Fail!!PLS Check & OPEN!!\nEC firmware version not read: the EC did not answer the readout\n",
       "version not read: the EC did not answer the readout"},
      {"no uiset.ini", "", true,
       "ini Load fail,pls check uiset.ini!!\nEC firmware version not read: uiset.ini missing or unreadable\n",
       "version not read: uiset.ini missing or unreadable"},
      {"a malformed value", "[Info]\r\nACPI PORT=0x3F0\r\nFW VERSION SHOW=abc\r\n", true,
       "'abc' is not a valid integer value.\nEC firmware version not read: uiset.ini unusable: a value is missing "
       "or not an integer\n",
       "version not read: uiset.ini unusable: a value is missing or not an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(RunLogCheckFileName);
    if (c.settings.empty()) {
      std::remove("uiset.ini");
    } else {
      WriteFile("uiset.ini", c.settings);
    }
    WriteFile("notebook.machine", std::string(kLifecycleMachine) + (c.acpiEc ? "" : "no-acpi-ec=1\n"));
    EXPECT_EQ(RunShowingNoBox(), 1);
    EXPECT_EQ(console, c.output);
    EXPECT_EQ(ReadFile("uiset.ini"), c.settings.empty() ? "<missing>" : c.settings);
    ExpectLogLines({"Mode: version only", "Result: " + c.result, "Exit code: 1"});
  }
}

TEST_F(VersionRunTest, PortLibraryThatCannotOpenEndsWithOne) {
  unsetenv("KORRIN_SIM_MACHINE");
  const std::string settings = SettingsAsTyped(0, false, false);
  WriteFile("uiset.ini", settings);
  EXPECT_EQ(RunShowingNoBox(), 1);
  // The whole output is this one text, without a line break or the "not read" line that the
  // failures above add. The reason appears only in the log's result line.
  EXPECT_EQ(console, "Please Check Administrator or InpOut32.DLL !");
  EXPECT_EQ(ReadFile("uiset.ini"), settings);
  ExpectLogLines({"Result: version not read: port I/O library not usable", "Exit code: 1"});
}

}  // namespace
