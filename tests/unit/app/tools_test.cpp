// A flash run on the window, and the manual tools, on the simulated notebook.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>

#include "app_sim_fixture.h"
#include "deployment/modes/run_log_file.h"
#include "flasher/app/auto_flash.h"
#include "flasher/app/ec_version_reader.h"
#include "flasher/app/main_window_flash_view.h"
#include "deployment/run_log.h"
#include "flasher/engine/flash_procedure.h"
#include "flasher/engine/flash_run_state.h"
#include "protocol/ec_channel.h"
#include "protocol/spi_nor.h"
#include "sim/flash_bank_changes.h"
#include "platform/os/clock.h"
#include "platform/os/program_files.h"
#include "platform/os/sha256.h"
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
  std::wstring ImagePath(const std::string& name) const {
    return std::filesystem::absolute(name).wstring();
  }
};

// One status text of a run as the window shows it: the label's caption, its repaint right
// away or at the end of the step (or none), the memo line, the progress, the percentage
// with its repaint, then the pause.
struct Step {
  const wchar_t* text;
  int progress;            // -1: not set
  const wchar_t* percent;  // nullptr: not set
  enum { Before, AtEnd, None } repaint;
  int pauseMs;
};

std::vector<std::wstring> Shown(const Step& step) {
  const std::wstring text = step.text;
  std::vector<std::wstring> lines = {L"Lbl_status Caption \"" + text + L"\""};
  if (step.repaint == Step::Before) lines.push_back(L"Lbl_status Repaint");
  lines.push_back(L"Memo_status MemoLine \"" + text + L"\"");
  lines.push_back(L"Memo_status Repaint");
  if (step.progress >= 0) lines.push_back(L"ProgressBar1 Position " + std::to_wstring(step.progress));
  if (step.percent) {
    lines.push_back(std::wstring(L"Lbl_Process Caption \"") + step.percent + L"\"");
    lines.push_back(L"Lbl_Process Repaint");
  }
  if (step.repaint == Step::AtEnd) lines.push_back(L"Lbl_status Repaint");
  lines.push_back(L"pause " + std::to_wstring(step.pauseMs));
  return lines;
}

// An image of 65,537 bytes 0x00: two banks, the second one byte and 0xFF fill, so the sum
// of both banks is 65,535 x 0xFF = 0xFEFF01. The notebook takes no time for anything, so
// the clock moves only while the run pauses; each pause shows where it happened.
TEST_F(ToolsTest, RunOnTheWindowShowsItsStepsInOrder) {
  sim::NotebookConfig config;
  config.accessCostUs = 0;
  config.ecTakeDelayUs = 0;
  config.ecAnswerDelayUs = 0;
  config.kbcTakeDelayUs = 0;
  config.instantFlash = true;
  Boot(config);
  form().UiSettings.FlashEndCmd = Notebook().Config().flashEndCommand;
  WriteFile("two.bin", std::string(BankSize + 1, '\0'));
  gFlashRun.ImageFile = std::fopen("two.bin", "rb");
  backend.ClearRecord();
  std::vector<std::pair<size_t, uint64_t>> pauses;  // record position, microseconds
  uint64_t lastUs = os::VirtualClockUs();
  backend.onAnswerWhileWaiting = [&] {
    const uint64_t nowUs = os::VirtualClockUs();
    if (nowUs == lastUs) return;
    const size_t at = backend.Record().size();
    if (!pauses.empty() && pauses.back().first == at) {
      pauses.back().second += nowUs - lastUs;
    } else {
      pauses.emplace_back(at, nowUs - lastUs);
    }
    lastUs = nowUs;
  };
  RunLogEntry log = StartRunLog(RunMode::Manual);
  EXPECT_EQ(FlashOnMainWindow(form(), log), 1);
  std::fclose(gFlashRun.ImageFile);
  backend.onAnswerWhileWaiting = nullptr;

  std::vector<std::wstring> shown;
  auto pause = pauses.begin();
  for (size_t at = 0; at <= backend.Record().size(); ++at) {
    for (; pause != pauses.end() && pause->first == at; ++pause) {
      shown.push_back(L"pause " + std::to_wstring(pause->second / 1000));
    }
    if (at == backend.Record().size()) break;
    const forms::RecordEntry& entry = backend.Record()[at];
    if (entry.control == "Lbl_status" || entry.control == "Memo_status" || entry.control == "ProgressBar1" ||
        entry.control == "Lbl_Process" || entry.control == "Lbl_CheckSUM") {
      shown.push_back(forms::Describe(entry));
    }
  }

  const Step bankSteps[] = {
      {L"Start Block....", 1, L"1", Step::AtEnd, 50},
      {L"Check Block....", 25, nullptr, Step::AtEnd, 50},
      {L"Start Programming....", 50, L"50", Step::AtEnd, 50},
      {L"Start Verify....", 75, L"75", Step::AtEnd, 50},
  };
  std::vector<std::wstring> expected;
  const auto add = [&expected](const Step& step) {
    const std::vector<std::wstring> lines = Shown(step);
    expected.insert(expected.end(), lines.begin(), lines.end());
  };
  add({L"EC ACK OK.", -1, nullptr, Step::Before, 50});
  add({L"Start flash!!", -1, nullptr, Step::Before, 50});
  for (const Step& step : bankSteps) add(step);
  expected.push_back(L"ProgressBar1 Position 99");  // 65,536 of 65,537 bytes programmed
  expected.push_back(L"pause 100");
  add({L"Continue to Flash 64K Page2....", -1, nullptr, Step::None, 100});
  for (const Step& step : bankSteps) add(step);
  expected.push_back(L"ProgressBar1 Position 100");
  add({L"Verify OK!!", 100, L"100", Step::AtEnd, 50});
  add({L"CheckSum OK!!", -1, nullptr, Step::None, 500});
  expected.push_back(L"Lbl_CheckSUM Caption \"FEFF01\"");
  EXPECT_EQ(shown, expected);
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

// The open-file dialog moves the current directory to the image's folder; the image is
// still checked against the list in the program's own folder, not one lying beside it.
TEST_F(ToolsTest, ManualFlashChecksTheImageAgainstTheProgramsFolder) {
  Boot();
  std::fill(Notebook().Flash().begin(), Notebook().Flash().end(), 0x5A);
  const std::vector<uint8_t> before = Notebook().Flash();
  const std::string image = MakeImage(0x10000);
  const std::string imageSum = os::Sha256Hex(reinterpret_cast<const uint8_t*>(image.data()), image.size());
  WriteFile("SHA256SUMS", std::string(64, '0') + "  image.bin\n");
  std::filesystem::create_directory("elsewhere");
  WriteFile("elsewhere/image.bin", image);
  WriteFile("elsewhere/SHA256SUMS", imageSum + "  image.bin\n");
  const std::filesystem::path kit = std::filesystem::current_path();
  os::SetProgramFolder(kit);
  std::filesystem::current_path("elsewhere");
  backend.AnswerOpenDialog(ImagePath("image.bin"));
  backend.Click(*form().Btn_loadFILE);
  backend.Click(*form().Btn_Flash);
  os::SetProgramFolder({});
  std::filesystem::current_path(kit);
  EXPECT_EQ(MessageBoxTexts(),
            (std::vector<std::wstring>{
                L"Please save the document is in use and turn off the use of the program before Flash EC!!",
                L"The file image.bin does not match the update kit. Copy the whole kit again."}));
  EXPECT_EQ(form().Lbl_status->Caption(), L"Verify Fail!!");
  EXPECT_EQ(Notebook().Flash(), before);
  EXPECT_TRUE(Notebook().KeyboardEnabled());
  EXPECT_TRUE(form().Btn_Flash->Enabled());
}

// A release kit's list cannot name a backup: the manual flash puts back one the run log
// records for it, and says so in its block; the automatic flash still takes only the list.
TEST_F(ToolsTest, ManualFlashRestoresARecordedBackupOnAListedKit) {
  Boot();
  form().UiSettings.FlashEndCmd = Notebook().Config().flashEndCommand;
  const std::vector<uint8_t> old = SampleImage(static_cast<uint32_t>(Notebook().Flash().size()), 3);
  std::copy(old.begin(), old.end(), Notebook().Flash().begin());
  const std::vector<uint8_t> before = Notebook().Flash();
  const std::string image = MakeImage(0x10000);
  WriteFile("image.bin", image);
  const std::string imageSum = os::Sha256Hex(reinterpret_cast<const uint8_t*>(image.data()), image.size());
  WriteFile("SHA256SUMS", imageSum + "  image.bin\n");
  os::SetProgramArguments({L"/backup"});
  backend.AnswerOpenDialog(ImagePath("image.bin"));
  backend.Click(*form().Btn_loadFILE);
  backend.Click(*form().Btn_Flash);
  os::SetProgramArguments({});
  ASSERT_EQ(form().Lbl_status->Caption(), L"CheckSum OK!!");
  std::string backup;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.path().filename().string().rfind("Flash_backup-", 0) == 0) backup = entry.path().filename().string();
  }
  ASSERT_FALSE(backup.empty());
  ASSERT_NE(Notebook().Flash(), before);

  backend.AnswerOpenDialog(ImagePath(backup));
  backend.Click(*form().Btn_loadFILE);
  backend.Click(*form().Btn_Flash);
  EXPECT_EQ(form().Lbl_status->Caption(), L"CheckSum OK!!");
  EXPECT_EQ(Notebook().Flash(), before);
  const std::string restoreLine =
      "Restore: " + backup + " not listed in SHA256SUMS, taken as a backup the run log records\r\n";
  EXPECT_NE(ReadFile(RunLogFileName).find(restoreLine), std::string::npos);

  const std::vector<uint8_t> restored = Notebook().Flash();
  const std::wstring stem = std::filesystem::path(backup).stem().wstring();
  WriteFile(std::filesystem::path(backup).stem().string() + ".Bin", ReadFile(backup));
  form().UiSettings.BinName = stem;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(AutoFlashRun(form()));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(MessageBoxTexts().back(),
            L"The file " + stem + L".Bin does not match the update kit. Copy the whole kit again.");
  EXPECT_EQ(Notebook().Flash(), restored);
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

// The sum of one 64 KB bank, the 0xFF fill of a short file included, in decimal.
TEST_F(ToolsTest, FileChecksumCountsTheFillOfTheFirstBank) {
  struct Case {
    const char* bytes;
    size_t size;
    const wchar_t* sum;
  };
  const Case cases[] = {
      {"", 0, L"16711680"},        // 0xFF x 65,536: a blank bank
      {"\x00", 1, L"16711425"},    // 0xFF x 65,535
      {"\x01\x02", 2, L"16711173"},  // 3 + 0xFF x 65,534
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    NewWindow();
    Boot();
    WriteFile("file.bin", std::string(c.bytes, c.size));
    backend.AnswerOpenDialog(ImagePath("file.bin"));
    backend.Click(*form().Btn_loadFILE);
    backend.Click(*form().Btn_get_checksun_BIN);
    EXPECT_EQ(form().Lbl_BIN_check->Caption(), c.sum);
  }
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
