// KorrinFlash started with /unattended: the silent automatic flash whatever uiset.ini says,
// no box at all (each text on standard output and in the run's block), Flash_log.txt of an
// earlier run gone, and an exit code for each outcome.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "deployment/modes/run_log_file.h"
#include "deployment/run_log.h"
#include "deployment/modes/unattended_run.h"
#include "lifecycle_fixture.h"
#include "platform/forms/application.h"
#include "platform/os/power_status.h"
#include "platform/os/program_files.h"
#include "platform/os/sha256.h"
#include "platform/os/file_write.h"
#include "platform/os/machine_store.h"
#include "platform/os/system_error_boxes.h"
#include "tests/support/engine_state.h"

namespace {

const std::string kImage(70000, '\x3C');
const std::string kOlderFirmware(0x100000, '\x5A');
constexpr const char* kNotOfKit = "The file R341.Bin does not match the update kit. Copy the whole kit again.";

std::string ImageSha256() { return os::Sha256Hex(reinterpret_cast<const uint8_t*>(kImage.data()), kImage.size()); }

class UnattendedRunTest : public LifecycleTest {
 protected:
  void SetUp() override {
    LifecycleTest::SetUp();
    os::SetProgramArguments({L" ", L"-Unattended"});
    WriteFile("flash.bin", kOlderFirmware);
    WriteFile("Flash_log.txt", "PASS\r\n");  // an earlier run's
  }

  // Runs the program and checks that no box showed; returns its exit code.
  int RunShowingNoBox() {
    const int exitCode = StartAndActivate();
    EXPECT_TRUE(Boxes().empty()) << testing::PrintToString(backend.DescribedRecord());
    EXPECT_TRUE(backend.Entries(forms::RecordEntry::What::ErrorBox).empty());
    EXPECT_TRUE(os::SystemErrorBoxesSuppressed()) << "the system's own boxes would wait for a click too";
    return exitCode;
  }

  // The run log holds one block with each of these lines.
  static void ExpectLogLines(const std::vector<std::string>& lines) {
    const std::string log = ReadFile(RunLogFileName);
    EXPECT_EQ(log.find("== KorrinFlash run =="), log.rfind("== KorrinFlash run ==")) << log;
    for (const std::string& line : lines) {
      EXPECT_NE(log.find("\n" + line + "\r\n"), std::string::npos) << line << "\n" << log;
    }
  }

  static bool FlashUnchanged() { return ReadFile("flash.bin") == kOlderFirmware; }
};

TEST_F(UnattendedRunTest, VerifiedFlashEndsWithZeroWhateverTheSettingsSayAndSavesThemAsRead) {
  const std::string settings = LifecycleSettings(0, false, true, false);
  WriteFile("uiset.ini", settings);
  WriteFile("R341.Bin", kImage);
  EXPECT_EQ(RunShowingNoBox(), 0);
  EXPECT_FALSE(Form1->Visible());
  EXPECT_FALSE(forms::App().WindowVisible());
  EXPECT_EQ(ReadFile("flash.bin").substr(0, kImage.size()), kImage);
  EXPECT_EQ(ReadFile("Flash_log.txt"), "PASS\r\n");
  EXPECT_EQ(ReadFile("uiset.ini"), settings) << "AutoFlash, Warring Show and SilentRun go back as read";
  EXPECT_EQ(ReadFile(RunLogFileName).find("Message: "), std::string::npos) << "no power warning";
  const std::string sha256 = ImageSha256();
  ExpectLogLines({"Mode: unattended", "Image: R341.Bin, 70000 bytes, SHA-256 " + sha256, "Result: PASS",
                  "Exit code: 0"});
}

// A deployment tool may start the program hidden or minimised without activation: the
// window is then never activated, and the run must not wait for it.
TEST_F(UnattendedRunTest, RunStartsWithoutTheWindowEverBeingShown) {
  WriteFile("uiset.ini", LifecycleSettings(0, false, true, false));
  WriteFile("R341.Bin", kImage);
  EXPECT_EQ(StartHidden(), 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(backend.Entries(forms::RecordEntry::What::Activated).empty());
  EXPECT_EQ(ReadFile("flash.bin").substr(0, kImage.size()), kImage);
  EXPECT_EQ(ReadFile("Flash_log.txt"), "PASS\r\n");
  ExpectLogLines({"Mode: unattended", "Result: PASS", "Exit code: 0"});
}

// Each outcome of a run that got past its settings: the exit code tells a tool whether the
// flash was touched (24 before the first erase, 25 after it), the output and the run's
// block say why, and Flash_log.txt holds the result only when a flash was tried.
TEST_F(UnattendedRunTest, EachOutcomeHasItsExitCodeOutputAndBlock) {
  const std::string libraryPath = std::filesystem::absolute("system32/inpout32.dll").string();
  const std::string notInstalled = "Cannot create file \"" + libraryPath + "\". Input/output error.";
  struct Case {
    const char* what;
    std::function<void()> prepare;
    int exitCode;
    std::optional<std::string> console;  // nullopt: the verify's own output, not checked
    std::string flashLog;
    bool flashUnchanged;
    std::vector<std::string> logLines;
  };
  const std::string firstEraseTimedOut = "Bank 0: erase timed out, blank check timed out, program not run, verify not run";
  const auto machineFault = [](const std::string& lines) {
    return [lines] { WriteFile("notebook.machine", std::string(kLifecycleMachine) + lines); };
  };
  const Case cases[] = {
      {"flash mode refused", machineFault("ack-override=0x00\n"), 24, std::nullopt, "Fail\r\n", true,
       {"Result: Fail", "Exit code: 24"}},
      {"verify failed", machineFault("stuck-bit-address=0x10\nstuck-bit-mask=0x01\n"), 25, std::nullopt, "Fail\r\n",
       false, {"Result: Fail", "Exit code: 25"}},
      // Bank 0's erase was sent and may have begun: the flash can no longer be taken as it was.
      {"first erase timed out, the flash busy", machineFault("flash-stays-busy=yes\n"), 25, std::nullopt, "Fail\r\n",
       false, {firstEraseTimedOut, "Result: Fail", "Exit code: 25"}},
      // The EC stops while the chip is identified: no erase was sent.
      {"EC silent before the first erase", machineFault("ec-stops-after-command-writes=10\n"), 24, std::nullopt,
       "Fail\r\n", true, {"Chip ID: not identified", "Banks: none erased", "Result: Fail", "Exit code: 24"}},
      // The EC stops while the run polls the erasing flash; the flash file is never saved.
      {"EC silent during the first erase", machineFault("ec-stops-after-command-writes=200\n"), 25, std::nullopt,
       "Fail\r\n", true, {firstEraseTimedOut, "Result: Fail", "Exit code: 25"}},
      {"image unreadable", [] { std::filesystem::remove("R341.Bin"); }, 21, "Can't read Bin file!!\n", "<missing>",
       true,
       {"Image: R341.Bin, not opened", "Message: Can't read Bin file!!", "Result: image not opened", "Exit code: 21"}},
      {"image the kit does not vouch for", [] { WriteFile("SHA256SUMS", std::string(64, '0') + "  R341.Bin\n"); }, 29,
       std::string(kNotOfKit) + "\n", "Fail\r\n", true,
       {"Chip ID: not identified",
        "Kit check: R341.Bin refused, SHA-256 expected " + std::string(64, '0') + ", found " + ImageSha256(),
        std::string("Message: ") + kNotOfKit, "Result: image does not match the update kit, nothing flashed",
        "Exit code: 29"}},
      {"port library does not open", [] { unsetenv("KORRIN_SIM_MACHINE"); }, 24,
       "Please Check Administrator or InpOut32.DLL !", "<missing>", true,
       {"Result: port I/O library not usable", "Exit code: 24"}},
      // The run goes on without a library, touches no port and fails at the handshake.
      {"port library cannot be installed",
       [] { os::SetFileWriteFault("inpout32.dll", os::FileWriteStep::Create); }, 24, notInstalled + "\n",
       "Fail\r\n", true, {"Message: " + notInstalled, "Chip ID: not identified", "Result: Fail", "Exit code: 24"}},
      // The old Flash_log.txt is gone, and the new one cannot be written.
      {"verified, Flash_log.txt not writable",
       [] { os::SetFileWriteFault("Flash_log.txt", os::FileWriteStep::Create); }, 0, std::nullopt, "<missing>",
       false, {"Result: PASS, but Flash_log.txt not written", "Exit code: 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* file : {RunLogFileName, "state.txt", "system32/inpout32.dll", "SHA256SUMS"}) {
      std::filesystem::remove(file);
    }
    os::ClearFileWriteFaults();
    os::SetMachineStore({});
    testsupport::ResetEngineState();
    setenv("KORRIN_SIM_MACHINE", std::filesystem::absolute("notebook.machine").c_str(), 1);
    WriteFile("notebook.machine", kLifecycleMachine);
    WriteFile("flash.bin", kOlderFirmware);
    WriteFile("Flash_log.txt", "PASS\r\n");
    WriteFile("uiset.ini", LifecycleSettings(0, true, false, true));
    WriteFile("R341.Bin", kImage);
    c.prepare();
    EXPECT_EQ(RunShowingNoBox(), c.exitCode);
    if (c.console) {
      EXPECT_EQ(console, *c.console);
    }
    EXPECT_EQ(ReadFile("Flash_log.txt"), c.flashLog);
    EXPECT_EQ(FlashUnchanged(), c.flashUnchanged);
    std::vector<std::string> lines = {"Mode: unattended"};
    lines.insert(lines.end(), c.logLines.begin(), c.logLines.end());
    ExpectLogLines(lines);
  }
}

TEST_F(UnattendedRunTest, PowerThatCouldFailMidFlashRefusesTheRunBeforeAnythingIsTouched) {
  struct Case {
    const char* what;
    os::PowerStatus status;
    bool ignorePower;
    bool refused;
  };
  const Case cases[] = {
      {"mains, full battery", {true, 100}, false, false},
      {"mains, no battery", {true, std::nullopt}, false, false},
      {"mains, battery at the limit", {true, 25}, false, false},
      {"status unknown", {std::nullopt, std::nullopt}, false, false},
      {"on battery", {false, 90}, false, true},
      {"on battery, charge unknown", {false, std::nullopt}, false, true},
      {"mains, battery under the limit", {true, 24}, false, true},
      {"unknown source, battery under the limit", {std::nullopt, 10}, false, true},
      {"on battery with /ignorepower", {false, 10}, true, false},
  };
  for (const Case& c : cases) {
    os::SetProgramArguments(c.ignorePower ? std::vector<std::wstring>{L"/unattended", L"/IgnorePower"}
                                          : std::vector<std::wstring>{L"/unattended"});
    os::SetPowerStatus(c.status);
    WriteFile("flash.bin", kOlderFirmware);
    WriteFile("Flash_log.txt", "PASS\r\n");
    WriteFile("uiset.ini", LifecycleSettings(0, true, false, true));
    WriteFile("R341.Bin", kImage);
    std::filesystem::remove(RunLogFileName);
    const int exitCode = RunShowingNoBox();
    os::SetPowerStatus({});
    if (!c.refused) {
      EXPECT_EQ(exitCode, 0) << c.what;
      continue;
    }
    EXPECT_EQ(exitCode, 28) << c.what;
    EXPECT_TRUE(FlashUnchanged()) << c.what;
    EXPECT_EQ(ReadFile("Flash_log.txt"), "PASS\r\n") << c.what << ": nothing is touched, not even the old result";
    EXPECT_NE(console.find("nothing flashed"), std::string::npos) << c.what << ": " << console;
    ExpectLogLines({"Mode: unattended", "Exit code: 28"});
  }
}

TEST_F(UnattendedRunTest, RebootCodeTurnsOnlyAVerifiedUpdateInto3010) {
  os::SetProgramArguments({L"/unattended", L"/rebootcode"});
  WriteFile("uiset.ini", LifecycleSettings(0, true, false, true));
  WriteFile("R341.Bin", kImage);
  EXPECT_EQ(RunShowingNoBox(), 3010);
  ExpectLogLines({"Result: PASS", "Exit code: 3010"});

  WriteFile("notebook.machine", std::string(kLifecycleMachine) + "ack-override=0x00\n");
  std::filesystem::remove(RunLogFileName);
  EXPECT_EQ(RunShowingNoBox(), 24);
}

// Nothing is flashed and nothing installed; uiset.ini stays as it was (or absent), and the
// stale Flash_log.txt is gone all the same.
TEST_F(UnattendedRunTest, UnusableSettingsEndWithTwentyBeforeThePortLibraryIsInstalled) {
  const std::string complete = LifecycleSettings(0, true, false, true);
  struct Case {
    const char* what;
    std::optional<std::string> settings;
    std::string message;  // the box's text, "" for none
    std::string result;
  };
  const Case cases[] = {
      {"missing", std::nullopt, "ini Load fail,pls check uiset.ini!!", "uiset.ini missing or unreadable"},
      {"not an integer", "[Info]\r\nACPI PORT=0x3F0\r\nFW VERSION SHOW=abc\r\n", "'abc' is not a valid integer value.",
       "uiset.ini unusable: a value is missing or not an integer"},
      {"lines missing", complete.substr(0, complete.find("AutoFlash")), "'' is not a valid integer value.",
       "uiset.ini unusable: a value is missing or not an integer"},
      {"no BinName line", complete.substr(0, complete.find("BinName")), "", "uiset.ini unusable: BinName is empty"},
      {"empty BinName", complete.substr(0, complete.find("R341")) + "\r\nEND", "",
       "uiset.ini unusable: BinName is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("uiset.ini");
    std::filesystem::remove(RunLogFileName);
    if (c.settings) WriteFile("uiset.ini", *c.settings);
    WriteFile("Flash_log.txt", "PASS\r\n");
    WriteFile("R341.Bin", kImage);
    EXPECT_EQ(RunShowingNoBox(), 20);
    EXPECT_EQ(console, c.message.empty() ? "" : c.message + "\n");
    EXPECT_EQ(ReadFile("uiset.ini"), c.settings.value_or("<missing>"));
    EXPECT_EQ(ReadFile("Flash_log.txt"), "<missing>");
    EXPECT_FALSE(std::filesystem::exists("system32/inpout32.dll"));
    EXPECT_TRUE(FlashUnchanged());
    std::vector<std::string> lines = {"Mode: unattended", "Image: -", "Result: " + c.result, "Exit code: 20"};
    if (!c.message.empty()) lines.push_back("Message: " + c.message);
    ExpectLogLines(lines);
  }
}

// An old "PASS" that cannot be removed would pass for this run's result: the run ends at
// once, before the port library is installed or uiset.ini read, saying why.
TEST_F(UnattendedRunTest, FlashLogThatCannotBeRemovedEndsWithTwentyThreeBeforeThePortLibraryIsInstalled) {
  const std::string settings = LifecycleSettings(0, true, false, true);
  WriteFile("uiset.ini", settings);
  WriteFile("R341.Bin", kImage);
  std::filesystem::remove("Flash_log.txt");
  std::filesystem::create_directories("Flash_log.txt/PASS");  // a folder: it cannot be removed
  EXPECT_EQ(RunShowingNoBox(), 23);
  EXPECT_EQ(console, "Flash_log.txt of an earlier run cannot be removed, nothing flashed\n");
  EXPECT_FALSE(std::filesystem::exists("system32/inpout32.dll"));
  EXPECT_TRUE(FlashUnchanged());
  EXPECT_TRUE(std::filesystem::is_directory("Flash_log.txt/PASS"));
  EXPECT_EQ(ReadFile("uiset.ini"), settings);
  ExpectLogLines({"Mode: unattended", "Image: -", "Result: Flash_log.txt of an earlier run cannot be removed, nothing flashed",
                  "Exit code: 23"});
}

// The EC answers no version readout: the box that would wait at start-up and again at
// shutdown is passed, and the flash goes on.
TEST_F(UnattendedRunTest, BoxTextsDuringTheRunGoToTheLogAndTheRunGoesOn) {
  WriteFile("notebook.machine", std::string(kLifecycleMachine) + "no-acpi-ec=1\n");
  WriteFile("uiset.ini", LifecycleSettings(1, true, false, true));
  WriteFile("R341.Bin", kImage);
  EXPECT_EQ(RunShowingNoBox(), 0);
  EXPECT_EQ(console.rfind("ACPI port Ack Fail!!PLS Check & OPEN!!\n", 0), 0u) << console;
  ExpectLogLines({"Message: ACPI port Ack Fail!!PLS Check & OPEN!!", "Result: PASS", "Exit code: 0"});
}

// A window closed before its activation started the flash (a tool's polite close).
TEST_F(UnattendedRunTest, RunClosedBeforeTheFlashNeverEndsWithZero) {
  WriteFile("uiset.ini", LifecycleSettings(0, true, false, true));
  EXPECT_EQ(StartWithoutActivation(), -1);
  forms::App().DestroyMainForm();
  EXPECT_EQ(deployment::ExitCodeAfterMessageLoop(), 24);
  EXPECT_TRUE(FlashUnchanged());
  ExpectLogLines({"Mode: unattended", "Result: ended before the flash", "Exit code: 24"});
}

}  // namespace
