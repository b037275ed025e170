// The flasher from window creation to process end, natively: the settings file, the
// carried port library installed and opened (the simulator's, configured by a machine
// file), the first activation, the orderly exit and what it leaves behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flasher/engine/port_access.h"
#include "lifecycle_fixture.h"
#include "platform/forms/application.h"
#include "platform/os/file_write.h"
#include "platform/os/system_error_boxes.h"
#include "tests/support/engine_state.h"

namespace {

TEST_F(LifecycleTest, SilentAutomaticFlashWarnsOnceThenReportsThroughItsFiles) {
  const std::string settings = LifecycleSettings(0, true, true, true);
  WriteFile("uiset.ini", settings);
  const std::string image(70000, '\x3C');
  WriteFile("R341.Bin", image);
  const std::string olderFirmware(0x100000, '\x5A');  // a write past the image's two banks shows
  WriteFile("flash.bin", olderFirmware);
  EXPECT_EQ(StartAndActivate(), 0);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Don't touch peripheral device or Remove AC power while EC Update processing!!");
  EXPECT_EQ(boxes[0].caption, L"Velmar EC Update");
  EXPECT_EQ(boxes[0].value, 1) << "warning icon";
  EXPECT_FALSE(Form1->Visible());
  EXPECT_FALSE(forms::App().WindowVisible());
  EXPECT_EQ(ReadFile("Flash_log.txt"), "PASS\r\n");
  EXPECT_EQ(ReadFile("uiset.ini"), settings);
  EXPECT_EQ(ReadFile("EC_version.txt"), "00000\r\n");
  EXPECT_EQ(ReadFile("flash.bin").substr(0, image.size()), image);
  EXPECT_EQ(ReadFile("state.txt"),
            "flash-mode=0\nkeyboard-enabled=1\nstatus-register=0x0C\nprotect-bits=0x0C\nchanged-banks=0,1\n"
            "violations=0\n");
  EXPECT_EQ(ReadFile("system32/inpout32.dll").size(), std::filesystem::file_size(KF_SIM_PORT_LIBRARY));
  EXPECT_FALSE(os::SystemErrorBoxesSuppressed()) << "only an unattended run turns the system's boxes off";
}

// A bit that will not program fails the verify once flash mode was entered: the script that
// deployed the flasher reads 1 and "Fail", and the notebook has its keyboard back and has
// left flash mode, as the machine's state file tells once the port library is closed.
TEST_F(LifecycleTest, FailedAutomaticFlashEndsWithOneAndFailAndReleasesTheMachine) {
  WriteFile("notebook.machine", std::string(kLifecycleMachine) + "stuck-bit-address=0x10\nstuck-bit-mask=0x01\n");
  WriteFile("uiset.ini", LifecycleSettings(0, true, false, true));
  WriteFile("R341.Bin", std::string(70000, '\x3C'));
  EXPECT_EQ(StartAndActivate(), 1);
  EXPECT_EQ(ReadFile("Flash_log.txt"), "Fail\r\n");
  EXPECT_TRUE(Boxes().empty());
  const std::string state = ReadFile("state.txt");
  EXPECT_NE(state.find("flash-mode=0\n"), std::string::npos) << state;
  EXPECT_NE(state.find("keyboard-enabled=1\n"), std::string::npos) << state;
}

TEST_F(LifecycleTest, VersionOnlyRunEndsAfterTheFirstActivationWithTheVersionFile) {
  WriteFile("uiset.ini", LifecycleSettings(2, false, false, false));
  EXPECT_EQ(StartAndActivate(), 0);
  EXPECT_EQ(Form1->Lbl_FW_ver->Caption(), L"1.10");
  EXPECT_EQ(ReadFile("EC_version.txt"), "1.10\r\n");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LifecycleTest, LaterActivationsNeitherWarnAgainNorEndTheProgram) {
  WriteFile("uiset.ini", LifecycleSettings(1, false, true, false));
  EXPECT_EQ(StartAndActivate(), -1);
  EXPECT_EQ(Form1->AlphaBlendValue(), 255);
  EXPECT_EQ(forms::App().WindowExStyle(), forms::kExStyleAppWindow);
  Form1->Activated();
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Form1->Lbl_chip->Caption(), L"5A3C");
  EXPECT_EQ(Form1->Lbl_FW_ver->Caption(), L"1.10");
}

// How a start that cannot flash ends: the exit code, what the person saw, the result files
// and, from the machine's state file, whether a port was touched at all.
TEST_F(LifecycleTest, StartsThatCannotFlashEndWithTheirOwnCodeAndFiles) {
  const std::string flashing = LifecycleSettings(1, true, false, false);
  struct Case {
    const char* what;
    std::function<void()> prepare;
    int exitCode;
    std::vector<std::wstring> boxes;  // message and error boxes, in order
    std::optional<std::string> console;  // nullopt: the verify's own output, not checked
    std::string flashLog;
    std::string settingsAfter;  // uiset.ini at the end
    bool portsTouched;
    std::string versionFile;
  };
  const std::string libraryPath = std::filesystem::absolute("system32/inpout32.dll").string();
  const Case cases[] = {
      {"image missing", [] {}, 1, {L"Can't read Bin file!!"}, "", "<missing>", flashing, true, "1.10\r\n"},
      {"port library does not open", [] { unsetenv("KORRIN_SIM_MACHINE"); }, 1, {},
       "Please Check Administrator or InpOut32.DLL !", "<missing>", flashing, false, "00000\r\n"},
      // The error ends the creation handler before the library is opened; the automatic flash
      // then runs against no port at all and fails at the handshake.
      {"port library cannot be installed",
       [] {
         WriteFile("R341.Bin", std::string(70000, '\x3C'));
         os::SetFileWriteFault("inpout32.dll", os::FileWriteStep::Create);
       },
       1,
       {L"Cannot create file \"" + std::wstring(libraryPath.begin(), libraryPath.end()) + L"\". Input/output error."},
       "", "Fail\r\n", flashing, false, "00000\r\n"},
      {"verified, Flash_log.txt not writable",
       [] {
         WriteFile("R341.Bin", std::string(70000, '\x3C'));
         os::SetFileWriteFault("Flash_log.txt", os::FileWriteStep::Create);
       },
       1, {}, std::nullopt, "<missing>", flashing, true, "1.10\r\n"},
      {"image the kit does not vouch for",
       [] {
         WriteFile("R341.Bin", std::string(70000, '\x3C'));
         WriteFile("SHA256SUMS", std::string(64, '0') + "  R341.Bin\n");
       },
       1, {L"The file R341.Bin does not match the update kit. Copy the whole kit again."}, "", "Fail\r\n", flashing,
       true, "1.10\r\n"},
      // The quit request of the missing file ends the loop; its code is not the exit code.
      {"uiset.ini missing", [] { std::filesystem::remove("uiset.ini"); }, 0,
       {L"ini Load fail,pls check uiset.ini!!"}, "", "<missing>", "<missing>", true, "00000\r\n"},
  };
  // Queued once: a start that waited for the user would run it.
  bool userActed = false;
  backend.QueueUserAction([&userActed] { userActed = true; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* file : {"uiset.ini", "R341.Bin", "SHA256SUMS", "Flash_log.txt", "state.txt", "EC_version.txt",
                             "system32/inpout32.dll"}) {
      std::filesystem::remove(file);
    }
    os::ClearFileWriteFaults();
    testsupport::ResetEngineState();
    WriteFile("uiset.ini", flashing);
    setenv("KORRIN_SIM_MACHINE", std::filesystem::absolute("notebook.machine").c_str(), 1);
    c.prepare();
    EXPECT_EQ(StartAndRunTheMessageLoop(), c.exitCode);
    EXPECT_FALSE(userActed) << "the program ended without waiting for the user";
    std::vector<std::wstring> boxes;
    for (const forms::RecordEntry& box : backend.Record()) {
      if (box.what == forms::RecordEntry::What::MessageBox || box.what == forms::RecordEntry::What::ErrorBox) {
        boxes.push_back(box.text);
      }
    }
    EXPECT_EQ(boxes, c.boxes);
    if (c.console) {
      EXPECT_EQ(console, *c.console);
    }
    EXPECT_EQ(ReadFile("Flash_log.txt"), c.flashLog);
    EXPECT_EQ(ReadFile("uiset.ini"), c.settingsAfter);
    EXPECT_EQ(ReadFile("state.txt") != "<missing>", c.portsTouched);
    EXPECT_EQ(ReadFile("EC_version.txt"), c.versionFile);
    backend.ClearRecord();
  }
}

TEST_F(LifecycleTest, MalformedValueShowsTheErrorBoxAndLeavesTheFileAsItWas) {
  const std::string settings = "[Info]\r\nACPI PORT=0x3F0\r\nFW VERSION SHOW=abc\r\n";
  WriteFile("uiset.ini", settings);
  EXPECT_EQ(StartAndActivate(), -1);
  const auto errors = backend.Entries(forms::RecordEntry::What::ErrorBox);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text, L"'abc' is not a valid integer value.");
  forms::App().DestroyMainForm();
  EXPECT_EQ(ReadFile("uiset.ini"), settings);
  EXPECT_FALSE(gPortAccess.PortDriverOpen) << "the rest of the start-up did not run";
}

}  // namespace
