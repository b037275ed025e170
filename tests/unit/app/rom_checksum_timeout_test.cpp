// The flash checksum on a flash that stays busy: the sum of bytes read from a busy chip is
// no sum of the flash, so the tool shows and logs none and names the time-out instead.
#include <gtest/gtest.h>

#include <string>

#include "app_sim_fixture.h"
#include "flasher/engine/flash_procedure.h"
#include "deployment/modes/run_log_file.h"
#include "protocol/ec_channel.h"
#include "tests/unit/sample_image.h"

namespace {

using RomChecksumTimeoutTest = AppOnSimulatorTest;

// A flash whose first erase never finishes leaves the chip busy for good; the flash checksum
// that follows waits in vain for its unprotect's status write.
TEST_F(RomChecksumTimeoutTest, FlashThatStaysBusyThroughTheUnprotectShowsNoSum) {
  sim::NotebookConfig config;
  config.accessCostUs = 50;  // the 10 s poll limit then passes after some 40 000 status reads
  config.faults.flashStaysBusy = true;
  config.flashEndCommand = EcCmdRomChecksumEnd;
  Boot(config);
  form().UiSettings.FlashEndCmd = EcCmdRomChecksumEnd;
  const std::vector<uint8_t> image = SampleImage(100);
  WriteFile("image.bin", std::string(image.begin(), image.end()));
  backend.AnswerOpenDialog(L"image.bin");
  backend.Click(*form().Btn_loadFILE);
  backend.Click(*form().Btn_Flash);
  ASSERT_EQ(form().Lbl_status->Caption(), L"Verify Fail!!");
  ASSERT_FALSE(Notebook().InFlashMode());
  form().Memo_status->Clear();
  backend.ClearRecord();

  backend.Click(*form().Btn_get_checksun_ROM);
  EXPECT_EQ(form().Lbl_ROM_check->Caption(), L"0000") << "as after a refused handshake";
  EXPECT_EQ(form().Lbl_status->Caption(), FlashBusyTimeoutText);
  EXPECT_EQ(form().Memo_status->Lines(), std::vector<std::wstring>{FlashBusyTimeoutText});
  EXPECT_TRUE(MessageBoxTexts().empty());
  EXPECT_FALSE(Notebook().InFlashMode()) << "the EC still answers and takes the end command";
  EXPECT_TRUE(Notebook().KeyboardEnabled());
  const std::string log = ReadFile(RunLogFileName);
  const std::string romBlock = log.substr(log.rfind("== KorrinFlash run =="));
  EXPECT_NE(romBlock.find("\r\nMode: ROM checksum tool\r\n"), std::string::npos) << romBlock;
  EXPECT_NE(romBlock.find("\r\nROM checksum: not read (time-out)\r\n"), std::string::npos) << romBlock;
  EXPECT_NE(romBlock.find("\r\nResult: flash stays busy\r\n"), std::string::npos) << romBlock;
}

}  // namespace
