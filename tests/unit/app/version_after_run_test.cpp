// The version readout that follows a verified run meets the EC as the end command left it.
// An EC that is still restarting serves neither host interface: the readout from EC space
// fails as the readout fails on a silent EC (its box, the label kept), and the BRAM still
// holds the old firmware's version, which the new one copies there only when it starts.
// Either way the flash passed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app_sim_fixture.h"
#include "flasher/app/ec_version_reader.h"
#include "deployment/modes/run_log_file.h"

namespace {

constexpr const wchar_t* kSaveYourWorkBox =
    L"Please save the document is in use and turn off the use of the program before Flash EC!!";
constexpr const wchar_t* kAcpiFailBox = L"ACPI port Ack Fail!!PLS Check & OPEN!!";

// The firmware keeps its version at image offset 0x100 and copies it, when it starts, to
// EC space and BRAM bank 0 at 0x30. The old firmware's is 1.10, the image's 2.7.
constexpr uint32_t kVersionOffset = 0x100;
constexpr uint8_t kVersionIndex = 0x30;

// One bank of 0x11 with the version bytes: 65 534 x 0x11 + 0x02 + 0x07 = 0x10FFE7.
std::string ImageOfVersion2_7() {
  std::string image(0x10000, '\x11');
  image[kVersionOffset] = '\x02';
  image[kVersionOffset + 1] = '\x07';
  return image;
}

using VersionAfterRunTest = AppOnSimulatorTest;

TEST_F(VersionAfterRunTest, ReadoutMeetingARestartingEcFailsAsSpecifiedAndTheFlashStillPasses) {
  struct Case {
    const char* what;
    uint32_t restartUs;
    bool bram;
    const wchar_t* label;
    std::vector<std::wstring> boxes;
  };
  const Case cases[] = {
      {"EC space, restarted at once", 0, false, L"2.7", {kSaveYourWorkBox}},
      {"EC space, still restarting", 2000000, false, L"1.10", {kSaveYourWorkBox, kAcpiFailBox}},
      {"BRAM, restarted at once", 0, true, L"2.7", {kSaveYourWorkBox}},
      {"BRAM, still restarting", 2000000, true, L"1.10", {kSaveYourWorkBox}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewWindow();
    std::filesystem::remove(RunLogFileName);
    sim::NotebookConfig config;
    config.ecRestartUs = c.restartUs;
    config.ecSpace[kVersionIndex] = 0x01;
    config.ecSpace[kVersionIndex + 1] = 0x0A;
    config.superIo.bram[0][kVersionIndex] = 0x01;
    config.superIo.bram[0][kVersionIndex + 1] = 0x0A;
    config.firmwareStartCopies = {{sim::CopyTarget::EcSpace, kVersionOffset, 2, kVersionIndex},
                                  {sim::CopyTarget::BramBank0, kVersionOffset, 2, kVersionIndex}};
    Boot(config);
    form().UiSettings.FlashEndCmd = config.flashEndCommand;
    form().UiSettings.FwVersionShow = 1;
    form().UiSettings.ReadMethod = c.bram;
    form().UiSettings.BramStartIndex = kVersionIndex;
    form().UiSettings.ReadBytes = 0;
    form().UiSettings.HexDisplay = 0;  // "1.10" and "2.7" by either way
    ShowEcVersion(form());
    ASSERT_EQ(form().Lbl_FW_ver->Caption(), L"1.10");

    WriteFile("image.bin", ImageOfVersion2_7());
    backend.AnswerOpenDialog(L"image.bin");  // the test folder's full path can pass 99 characters
    backend.Click(*form().Btn_loadFILE);
    backend.Click(*form().Btn_Flash);

    EXPECT_EQ(form().Lbl_FW_ver->Caption(), c.label);
    EXPECT_EQ(MessageBoxTexts(), c.boxes);
    EXPECT_EQ(form().Lbl_status->Caption(), L"CheckSum OK!!");
    ASSERT_FALSE(form().Memo_status->Lines().empty());
    EXPECT_EQ(form().Memo_status->Lines().back(), L"CheckSum OK!!");
    EXPECT_EQ(form().Lbl_CheckSUM->Caption(), L"10FFE7");
    EXPECT_NE(ReadFile(RunLogFileName).find("\r\nResult: PASS\r\n"), std::string::npos) << ReadFile(RunLogFileName);
    EXPECT_EQ(Notebook().Flash()[kVersionOffset + 1], 0x07);
    EXPECT_TRUE(Notebook().KeyboardEnabled());
    EXPECT_FALSE(Notebook().InFlashMode());
    EXPECT_TRUE(Notebook().Violations().empty()) << Notebook().Violations().front();
  }
}

}  // namespace
