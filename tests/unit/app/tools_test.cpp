// A flash run on the window, and the manual tools, on the simulated notebook.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "app_sim_fixture.h"
#include "flasher/app/ec_version_reader.h"
#include "flasher/app/main_window_flash_view.h"
#include "deployment/run_log.h"
#include "flasher/engine/flash_procedure.h"
#include "flasher/engine/flash_run_state.h"
#include "protocol/ec_channel.h"
#include "protocol/spi_nor.h"
#include "sim/flash_bank_changes.h"
#include "tests/unit/sample_image.h"

namespace {

std::string MakeImage(uint32_t size) {
  const std::vector<uint8_t> bytes = SampleImage(size, 99);
  return std::string(bytes.begin(), bytes.end());
}

constexpr uint16_t kEcCommandPort = 0x3F4;
constexpr uint16_t kEcDataPort = 0x3F0;

bool IsCommandWrite(const sim::PortEvent& e) { return e.isWrite && e.port == kEcCommandPort; }

class ToolsTest : public AppOnSimulatorTest {
 protected:
  // What a person sees of a run: the status label, the memo, the progress and the percentage.
  std::vector<std::wstring> RunShows() const {
    std::vector<std::wstring> shown;
    for (const forms::RecordEntry& entry : backend.Record()) {
      if (entry.control == "Lbl_status" || entry.control == "Memo_status" || entry.control == "ProgressBar1" ||
          entry.control == "Lbl_Process" || entry.control == "Lbl_CheckSUM") {
        shown.push_back(forms::Describe(entry));
      }
    }
    return shown;
  }

  std::wstring ImagePath(const std::string& name) const {
    return std::filesystem::absolute(name).wstring();
  }
};

struct Row {
  const wchar_t* text;
  int repaint;  // 0 before the memo line, 1 at the end, 2 none
  int progress;
  const wchar_t* percent;
};

void Append(std::vector<std::wstring>* lines, const Row& row) {
  const std::wstring text = row.text;
  lines->push_back(L"Lbl_status Caption \"" + text + L"\"");
  if (row.repaint == 0) lines->push_back(L"Lbl_status Repaint");
  lines->push_back(L"Memo_status MemoLine \"" + text + L"\"");
  lines->push_back(L"Memo_status Repaint");
  if (row.progress >= 0) lines->push_back(L"ProgressBar1 Position " + std::to_wstring(row.progress));
  if (row.percent) {
    lines->push_back(std::wstring(L"Lbl_Process Caption \"") + row.percent + L"\"");
    lines->push_back(L"Lbl_Process Repaint");
  }
  if (row.repaint == 1) lines->push_back(L"Lbl_status Repaint");
}

TEST_F(ToolsTest, RunOnTheWindowShowsItsStepsInOrder) {
  Boot();
  form().UiSettings.FlashEndCmd = Notebook().Config().flashEndCommand;
  WriteFile("one.bin", MakeImage(0x10000));
  gFlashRun.ImageFile = std::fopen("one.bin", "rb");
  backend.ClearRecord();
  RunLogEntry log = StartRunLog(RunMode::Manual);
  EXPECT_EQ(FlashOnMainWindow(form(), log), 1);
  std::fclose(gFlashRun.ImageFile);
  std::vector<std::wstring> expected;
  for (const Row& row : {Row{L"EC ACK OK.", 0, -1, nullptr}, Row{L"Start flash!!", 0, -1, nullptr},
                         Row{L"Start Block....", 1, 1, L"1"}, Row{L"Check Block....", 1, 25, nullptr},
                         Row{L"Start Programming....", 1, 50, L"50"}, Row{L"Start Verify....", 1, 75, L"75"}}) {
    Append(&expected, row);
  }
  expected.push_back(L"ProgressBar1 Position 100");
  Append(&expected, Row{L"Verify OK!!", 1, 100, L"100"});
  Append(&expected, Row{L"CheckSum OK!!", 2, -1, nullptr});
  const std::vector<std::wstring> shown = RunShows();
  ASSERT_GE(shown.size(), 1u);
  EXPECT_EQ(std::vector<std::wstring>(shown.begin(), shown.end() - 1), expected);
  EXPECT_EQ(shown.back().substr(0, 21), L"Lbl_CheckSUM Caption ");
}

// The machine's EC firmware ends flash mode on 0xFC, the ROM tool's end command, and the
// settings name it for the run too.
TEST_F(ToolsTest, LoadThenFlashThenBothChecksumsAgree) {
  sim::NotebookConfig config;
  config.flashEndCommand = EcCmdRomChecksumEnd;
  Boot(config);
  form().UiSettings.FlashEndCmd = EcCmdRomChecksumEnd;
  // An older firmware fills the flash, so a write past the new image's bank shows.
  std::fill(Notebook().Flash().begin(), Notebook().Flash().end(), 0x5A);
  const std::vector<uint8_t> before = Notebook().Flash();
  WriteFile("image.bin", MakeImage(0x10000));
  backend.AnswerOpenDialog(ImagePath("image.bin"));
  backend.Click(*form().Btn_loadFILE);
  EXPECT_EQ(form().Lbl_FilePath->Caption(), ImagePath("image.bin"));
  EXPECT_EQ(form().Lbl_status->Caption(), L"Ready");
  EXPECT_TRUE(form().Memo_status->Lines().empty()) << "Ready goes to the label only";
  EXPECT_EQ(form().Lbl_Process->Caption(), L"0");

  backend.Click(*form().Btn_Flash);
  EXPECT_EQ(MessageBoxTexts(),
            std::vector<std::wstring>{
                L"Please save the document is in use and turn off the use of the program before Flash EC!!"});
  EXPECT_EQ(form().Lbl_status->Caption(), L"CheckSum OK!!");
  EXPECT_TRUE(form().Btn_Flash->Enabled());
  EXPECT_TRUE(form().Btn_loadFILE->Enabled());
  EXPECT_EQ(Notebook().FlashStatusRegister(), SpiStatusProtectAll) << "protected again, idle, latch clear";
  EXPECT_EQ(sim::ChangedBanks(before, Notebook().Flash()), std::vector<uint32_t>{0});

  backend.Click(*form().Btn_get_checksun_BIN);
  backend.Click(*form().Btn_get_checksun_ROM);
  EXPECT_NE(form().Lbl_BIN_check->Caption(), L"0000");
  EXPECT_EQ(form().Lbl_BIN_check->Caption(), form().Lbl_ROM_check->Caption());
  EXPECT_TRUE(Notebook().KeyboardEnabled());
  EXPECT_FALSE(Notebook().InFlashMode()) << "the ROM tool ends flash mode with 0xFC";
  EXPECT_TRUE(Notebook().Violations().empty());
}

// The ROM tool always ends flash mode with 0xFC, whatever the settings name for the run:
// only an EC firmware that knows 0xFC leaves flash mode on it.
TEST_F(ToolsTest, FlashChecksumEndsFlashModeWithItsOwnEndCommand) {
  struct Case {
    uint8_t machineEnd;
    bool flashModeLeft;
  };
  for (const Case c : {Case{EcCmdRomChecksumEnd, true}, Case{0xFE, false}}) {
    SCOPED_TRACE(int{c.machineEnd});
    NewWindow();
    sim::NotebookConfig config;
    config.flashEndCommand = c.machineEnd;
    Boot(config);
    form().UiSettings.FlashEndCmd = 0xFE;
    backend.Click(*form().Btn_get_checksun_ROM);
    EXPECT_EQ(form().Lbl_ROM_check->Caption(), std::to_wstring(0xFF * 0x10000));
    EXPECT_TRUE(Notebook().KeyboardEnabled());
    EXPECT_EQ(Notebook().InFlashMode(), !c.flashModeLeft);
    EXPECT_EQ(Notebook().Violations().size(), c.flashModeLeft ? 0u : 1u);
  }
}

TEST_F(ToolsTest, FileChecksumCountsTheFillOfAShortFile) {
  Boot();
  WriteFile("short.bin", std::string(1, '\x00'));
  backend.AnswerOpenDialog(ImagePath("short.bin"));
  backend.Click(*form().Btn_loadFILE);
  backend.Click(*form().Btn_get_checksun_BIN);
  EXPECT_EQ(form().Lbl_BIN_check->Caption(), std::to_wstring(0xFF * 0xFFFF)) << "decimal, not hexadecimal";
}

TEST_F(ToolsTest, FileChecksumOfAnEmptyFileIsThatOfABlankBank) {
  Boot();
  WriteFile("empty.bin", "");
  backend.AnswerOpenDialog(ImagePath("empty.bin"));
  backend.Click(*form().Btn_loadFILE);
  backend.Click(*form().Btn_get_checksun_BIN);
  EXPECT_EQ(form().Lbl_BIN_check->Caption(), std::to_wstring(0xFF * 0x10000));
}

TEST_F(ToolsTest, ToolsWithoutAFileSayItAndChangeNothing) {
  Boot();
  backend.Click(*form().Btn_loadFILE);  // cancelled: no answer scripted
  EXPECT_EQ(form().Lbl_status->Caption(), L"Pls Load Bin file");
  backend.Click(*form().Btn_Flash);
  backend.Click(*form().Btn_get_checksun_BIN);
  EXPECT_EQ(MessageBoxTexts(),
            (std::vector<std::wstring>{
                L"Please save the document is in use and turn off the use of the program before Flash EC!!",
                L"Can't read Bin file!!", L"Not get BIN FILE!"}));
  EXPECT_TRUE(form().Memo_status->Lines().empty());
  EXPECT_EQ(form().Lbl_BIN_check->Caption(), L"0000");
}

TEST_F(ToolsTest, OversizedImageIsRefusedByLoadAndFileChecksum) {
  Boot();
  WriteFile("small.bin", MakeImage(100));
  WriteFile("huge.bin", "");
  std::filesystem::resize_file("huge.bin", (uint64_t{2} << 30) + (1 << 20));  // sparse, past 2 GB
  backend.AnswerOpenDialog(ImagePath("small.bin"));
  backend.Click(*form().Btn_loadFILE);
  form().Lbl_status->SetCaption(L"Verify Fail!!");
  form().ProgressBar1->SetPosition(76);
  form().Lbl_Process->SetCaption(L"76");
  TakeTrace();

  backend.AnswerOpenDialog(ImagePath("huge.bin"));
  backend.Click(*form().Btn_loadFILE);
  EXPECT_EQ(form().Lbl_FilePath->Caption(), ImagePath("small.bin"));
  EXPECT_EQ(form().Lbl_status->Caption(), L"Verify Fail!!");
  EXPECT_EQ(form().ProgressBar1->Position(), 76);
  EXPECT_EQ(form().Lbl_Process->Caption(), L"76");

  form().Lbl_FilePath->SetCaption(ImagePath("huge.bin"));  // the file grew after it was chosen
  backend.Click(*form().Btn_get_checksun_BIN);
  EXPECT_EQ(form().Lbl_BIN_check->Caption(), L"0000");
  EXPECT_EQ(MessageBoxTexts(), (std::vector<std::wstring>{L"Bin file larger than 16MB!!", L"Bin file larger than 16MB!!"}));
  EXPECT_TRUE(TakeTrace().empty());
}

TEST_F(ToolsTest, FlashChecksumWhenTheEcRefusesFlashMode) {
  sim::NotebookConfig config;
  config.faults.ackOverride = 0x00;
  Boot(config);
  backend.Click(*form().Btn_get_checksun_ROM);
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::wstring>{L"EC ACK Fail !"});
  EXPECT_TRUE(Notebook().KeyboardEnabled());
  EXPECT_EQ(form().Lbl_ROM_check->Caption(), L"0000");
}

// The EC stops answering once it has taken the given command write of a second flash
// checksum: the bytes read after that are 0xFF, no sum of the flash, and a tool that lost
// its EC shows no new sum even when the sum was read before.
TEST_F(ToolsTest, FlashChecksumFromAnEcThatStopsAnsweringShowsNoNewSum) {
  // Status polls, and so the command writes, depend on the time an access takes.
  sim::NotebookConfig config;
  config.accessCostUs = 50;
  config.flashEndCommand = EcCmdRomChecksumEnd;
  Boot(config);
  backend.Click(*form().Btn_get_checksun_ROM);
  const std::vector<sim::PortEvent> healthy = TakeTrace();
  const int writes = static_cast<int>(std::count_if(healthy.begin(), healthy.end(), IsCommandWrite));
  struct Case {
    const char* when;
    int writesTaken;
    bool flashModeLeft;
  };
  const Case cases[] = {
      {"at the first command after the handshake", 2, false},
      {"in the middle of the read", writes / 2, false},
      {"at the end command", writes, true},
  };
  for (const Case& c : cases) {
    NewWindow();
    config.faults.ecStopsAfterCommandWrites = writes + c.writesTaken;
    Boot(config);
    Notebook().Flash()[0] = 0x00;
    backend.Click(*form().Btn_get_checksun_ROM);
    const std::wstring earlier = form().Lbl_ROM_check->Caption();
    Notebook().Flash()[1] = 0x00;
    TakeTrace();
    backend.Click(*form().Btn_get_checksun_ROM);
    EXPECT_EQ(form().Lbl_ROM_check->Caption(), earlier) << c.when;
    EXPECT_EQ(form().Lbl_status->Caption(), EcTimeoutText) << c.when;
    EXPECT_EQ(form().Memo_status->Lines(), std::vector<std::wstring>{EcTimeoutText}) << c.when;
    EXPECT_TRUE(MessageBoxTexts().empty()) << c.when;
    EXPECT_TRUE(Notebook().KeyboardEnabled()) << c.when;
    EXPECT_EQ(Notebook().InFlashMode(), !c.flashModeLeft) << c.when << ": the end command reaches an EC that answers";
    const std::vector<sim::PortEvent> trace = TakeTrace();
    int taken = 0;
    for (const sim::PortEvent& e : trace) {
      if (taken == c.writesTaken) {
        EXPECT_FALSE(e.isWrite && (e.port == kEcCommandPort || e.port == kEcDataPort))
            << c.when << ": nothing more is sent to an EC that stopped answering";
      }
      taken += IsCommandWrite(e);
    }
  }
}

// A time-out belongs to the activity it happened in. Once the EC and its flash answer
// again (a healthy notebook in their place), the flash checksum reads them: after a channel
// time-out it would send nothing, after a status-poll time-out it would stop waiting for
// its unprotect's status write and read a flash still busy with it.
TEST_F(ToolsTest, FlashChecksumAfterAnEarlierTimeOutReadsTheFlashAgain) {
  struct Case {
    const wchar_t* earlierTimeOut;
    std::function<void()> run;
  };
  const Case cases[] = {
      {EcTimeoutText,
       [this] {
         BootEcSpaceVersionUntilTheEcStops(1);
         ShowEcVersion(form());
       }},
      {FlashBusyTimeoutText,
       [this] {
         sim::NotebookConfig config;
         config.accessCostUs = 50;  // the 10 s poll limit then passes after some 40 000 status reads
         config.faults.flashStaysBusy = true;
         Boot(config);
         WriteFile("image.bin", MakeImage(100));
         backend.AnswerOpenDialog(L"image.bin");  // the test folder's full path can pass 99 characters
         backend.Click(*form().Btn_loadFILE);
         backend.Click(*form().Btn_Flash);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.earlierTimeOut);
    NewWindow();
    c.run();
    const std::vector<std::wstring>& lines = form().Memo_status->Lines();
    ASSERT_NE(std::find(lines.begin(), lines.end(), c.earlierTimeOut), lines.end());
    sim::NotebookConfig healthy;
    healthy.flashEndCommand = EcCmdRomChecksumEnd;
    Boot(healthy);
    Notebook().Flash()[0] = 0x00;
    backend.Click(*form().Btn_get_checksun_ROM);
    EXPECT_EQ(form().Lbl_ROM_check->Caption(), std::to_wstring(0xFF * (BankSize - 1)));
    EXPECT_TRUE(Notebook().Violations().empty()) << Notebook().Violations().front();
    EXPECT_FALSE(Notebook().InFlashMode());
    EXPECT_TRUE(Notebook().KeyboardEnabled());
  }
}

}  // namespace
