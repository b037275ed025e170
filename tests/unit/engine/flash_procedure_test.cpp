// Whole runs of the flash procedure on the simulated notebook: what the window shows, in
// order, and what the flash, the keyboard and the EC are left with.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_procedure.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/spi_flash_ops.h"
#include "protocol/spi_nor.h"
#include "tests/unit/sample_image.h"

namespace enginetest {
namespace {

constexpr uint8_t kEndCommand = 0xFE;

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Records what the window was asked to show, one entry per visible change.
class RecordingWindow : public FlashRunWindow {
 public:
  std::vector<std::string> events;
  std::string checksum;

  void SetStatusCaption(const std::wstring& text) override { caption_ = Narrow(text); }
  void RepaintStatusLabel() override { events.push_back("label:" + caption_); }
  void AppendStatusLine() override { events.push_back("memo:" + caption_); }
  void SetProgress(int position) override { events.push_back("progress:" + std::to_string(position)); }
  void ShowPercent(const std::wstring& text) override { events.push_back("percent:" + Narrow(text)); }
  void RepaintWindow() override { events.push_back("window"); }
  void ShowChecksum(const std::wstring& text) override { checksum = Narrow(text); }
  void ShowEcVersion() override { events.push_back("version"); }
  void Pause(uint32_t ms) override { events.push_back("pause:" + std::to_string(ms)); }

 private:
  std::string caption_;
};

enum Repaint { kBefore, kAtEnd, kNo };

// One row of the status-text table.
struct Row {
  const char* text;
  Repaint repaint;
  int progress;
  const char* percent;
  int pause;
};

void Append(std::vector<std::string>* events, const Row& row) {
  if (row.repaint == kBefore) events->push_back(std::string("label:") + row.text);
  events->push_back(std::string("memo:") + row.text);
  if (row.progress >= 0) events->push_back("progress:" + std::to_string(row.progress));
  if (row.percent) events->push_back(std::string("percent:") + row.percent);
  if (row.repaint == kAtEnd) events->push_back(std::string("label:") + row.text);
  if (row.pause) events->push_back("pause:" + std::to_string(row.pause));
}

const Row kAckOk{"EC ACK OK.", kBefore, -1, nullptr, 50};
const Row kStart{"Start flash!!", kBefore, -1, nullptr, 50};
const Row kBlock{"Start Block....", kAtEnd, 1, "1", 50};
const Row kCheck{"Check Block....", kAtEnd, 25, nullptr, 50};
const Row kProgram{"Start Programming....", kAtEnd, 50, "50", 50};
const Row kVerify{"Start Verify....", kAtEnd, 75, "75", 50};
const Row kVerifyOk{"Verify OK!!", kAtEnd, 100, "100", 50};
const Row kChecksumOk{"CheckSum OK!!", kNo, -1, nullptr, 500};
const Row kVerifyFail{"Verify Fail!!", kAtEnd, 76, "76", 50};
const Row kContinue{"Continue to Flash 64K Page2....", kNo, -1, nullptr, 100};

// The events of a successful run whose banks end with the given progress values.
std::vector<std::string> SuccessfulRun(const std::vector<int>& progressAfterBank) {
  std::vector<std::string> events;
  Append(&events, kAckOk);
  Append(&events, kStart);
  for (size_t bank = 0; bank < progressAfterBank.size(); ++bank) {
    events.push_back("window");
    if (bank == 1) {
      events.push_back("window");
      events.push_back("pause:100");
      Append(&events, kContinue);
    }
    for (const Row& row : {kBlock, kCheck, kProgram, kVerify}) Append(&events, row);
    events.push_back("progress:" + std::to_string(progressAfterBank[bank]));
  }
  Append(&events, kVerifyOk);
  Append(&events, kChecksumOk);
  events.push_back("version");
  return events;
}

std::string Joined(const std::vector<std::string>& events) {
  std::string text;
  for (const std::string& e : events) text += e + "\n";
  return text;
}

class FlashProcedureTest : public EngineTest {
 protected:
  void TearDown() override {
    if (gFlashRun.ImageFile) std::fclose(gFlashRun.ImageFile);
    EngineTest::TearDown();
  }

  sim::Notebook& BootMachine(sim::NotebookConfig config) {
    Boot(config);
    Notebook().EnableTrace(false);
    std::fill(Notebook().Flash().begin(), Notebook().Flash().end(), 0x5A);
    return Notebook();
  }

  void OpenImage(const std::vector<uint8_t>& image) {
    if (gFlashRun.ImageFile) std::fclose(gFlashRun.ImageFile);
    gFlashRun.ImageFile = std::tmpfile();
    if (!image.empty()) std::fwrite(image.data(), 1, image.size(), gFlashRun.ImageFile);
    std::rewind(gFlashRun.ImageFile);
  }

  uint8_t Run() {
    testing::internal::CaptureStdout();
    const uint8_t result = RunFlashProcedure(window, kEndCommand);
    console = testing::internal::GetCapturedStdout();
    return result;
  }

  // Every way out leaves the keyboard on and the EC out of flash mode.
  void ExpectMachineReleased(const char* what) {
    EXPECT_TRUE(Notebook().KeyboardEnabled()) << what;
    EXPECT_FALSE(Notebook().InFlashMode()) << what;
    EXPECT_FALSE(gFlashRun.FlashImage[0] || gFlashRun.FlashImage[1]) << what << ": bank buffers released";
  }

  void ExpectFlashHolds(const std::vector<uint8_t>& image, const std::string& what) {
    const std::vector<uint8_t>& flash = Notebook().Flash();
    const size_t end = (image.size() + BankSize - 1) / BankSize * BankSize;
    EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin())) << what;
    EXPECT_EQ(static_cast<size_t>(std::count(flash.begin() + image.size(), flash.begin() + end, 0xFF)),
              end - image.size())
        << what;
    EXPECT_TRUE(Notebook().Violations().empty()) << what;
  }

  RecordingWindow window;
  std::string console;
};

TEST_F(FlashProcedureTest, StatusTextsOfOneTwoAndThreeBankRuns) {
  struct Case {
    uint32_t size;
    std::vector<int> progress;
  };
  const Case cases[] = {
      {BankSize, {100}},
      {BankSize + 1, {99, 100}},
      {3 * BankSize, {33, 66, 100}},
  };
  for (const Case& c : cases) {
    window = RecordingWindow{};
    BootMachine({});
    OpenImage(SampleImage(c.size));
    EXPECT_EQ(Run(), 1) << c.size;
    EXPECT_EQ(Joined(window.events), Joined(SuccessfulRun(c.progress))) << c.size;
    ExpectMachineReleased("success");
  }
}

TEST_F(FlashProcedureTest, EveryChipModelEndsHoldingTheImageWithItsFill) {
  const uint32_t sizes[] = {1, BankSize, BankSize + 1, 2 * BankSize + 300, 1001};
  for (sim::ChipModel model : sim::AllChipModels()) {
    for (uint32_t size : sizes) {
      sim::NotebookConfig config;
      config.chip = model;
      BootMachine(config);
      const std::vector<uint8_t> image = SampleImage(size, size);
      OpenImage(image);
      const std::string what = std::string(sim::ChipModelName(model)) + " size " + std::to_string(size);
      ASSERT_EQ(Run(), 1) << what;
      ExpectFlashHolds(image, what);
      ExpectMachineReleased(what.c_str());
      EXPECT_EQ(gFlashRun.BinChecksum, gFlashRun.RomChecksum) << what;
    }
  }
}

TEST_F(FlashProcedureTest, ChecksumLabelShowsAtLeastSixUpperCaseDigits) {
  struct Case {
    std::vector<uint8_t> image;
    const char* shown;
  };
  const Case cases[] = {
      {{0x00}, "FEFF01"},
      {std::vector<uint8_t>(2 * BankSize, 0xFF), "1FE0000"},
  };
  for (const Case& c : cases) {
    BootMachine({});
    OpenImage(c.image);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(window.checksum, c.shown);
  }
}

TEST_F(FlashProcedureTest, RefusedHandshakeShowsTheByteAndNothingElse) {
  sim::NotebookConfig config;
  config.faults.ackOverride = 0x5A;
  BootMachine(config);
  OpenImage(SampleImage(100));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Joined(window.events), "label:EC ACK Fail !ACK = 5A\nmemo:EC ACK Fail !ACK = 5A\n");
  ExpectMachineReleased("refused handshake");
}

TEST_F(FlashProcedureTest, BlankCheckFailureInTheFirstBankStopsTheRun) {
  sim::NotebookConfig config;
  config.chip = sim::ChipModel::MacronixPage;
  config.faults.unerasableBank = 0;
  BootMachine(config);
  OpenImage(SampleImage(2 * BankSize));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(gFlashRun.BanksLoaded, 1) << "bank 1 is never loaded";
  std::vector<std::string> expected;
  for (const Row& row : {kAckOk, kStart}) Append(&expected, row);
  expected.push_back("window");
  for (const Row& row : {kBlock, kCheck, Row{"Block Verify Fail!!", kAtEnd, -1, nullptr, 50}}) Append(&expected, row);
  expected.push_back("progress:0");
  Append(&expected, kVerifyFail);
  EXPECT_EQ(Joined(window.events), Joined(expected));
  ExpectMachineReleased("blank check failure");
}

TEST_F(FlashProcedureTest, VerifyFailureEndsOnTheFailurePath) {
  sim::NotebookConfig config;
  config.faults.stuckBitAddress = 10;
  config.faults.stuckBitMask = 0x80;
  BootMachine(config);
  std::vector<uint8_t> image = SampleImage(BankSize + 10);
  image[10] = 0x00;
  OpenImage(image);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(gFlashRun.BanksLoaded, 1);
  EXPECT_NE(console.find(" -- Verify Fail. \n"), std::string::npos);
  std::vector<std::string> tail(window.events.end() - 5, window.events.end());
  EXPECT_EQ(Joined(tail), "memo:Verify Fail!!\nprogress:76\npercent:76\nlabel:Verify Fail!!\npause:50\n");
  ExpectMachineReleased("verify failure");
}

TEST_F(FlashProcedureTest, EmptyImageStillIdentifiesAndLeavesFlashMode) {
  BootMachine({});
  Notebook().EnableTrace(true);
  OpenImage({});
  EXPECT_EQ(Run(), 0);
  std::vector<std::string> expected;
  for (const Row& row : {kAckOk, kStart, kVerifyFail}) Append(&expected, row);
  EXPECT_EQ(Joined(window.events), Joined(expected));
  bool identified = false;
  for (const sim::PortEvent& e : Notebook().Trace()) identified |= e.isWrite && e.value == SpiOpJedecId;
  EXPECT_TRUE(identified);
  ExpectMachineReleased("empty image");
}

TEST_F(FlashProcedureTest, ImageBeyondSixteenMegabytesIsRefusedBeforeTheEcIsAsked) {
  BootMachine({});
  Notebook().EnableTrace(true);
  gFlashRun.ImageFile = std::tmpfile();
  std::fseek(gFlashRun.ImageFile, MaxImageSize, SEEK_SET);
  std::fputc(0x00, gFlashRun.ImageFile);
  std::rewind(gFlashRun.ImageFile);
  EXPECT_EQ(Run(), 0);
  std::vector<std::string> expected;
  Append(&expected, Row{"Bin file larger than 16MB, not flashed!!", kAtEnd, -1, nullptr, 50});
  Append(&expected, kVerifyFail);
  EXPECT_EQ(Joined(window.events), Joined(expected));
  for (const sim::PortEvent& e : Notebook().Trace()) {
    EXPECT_TRUE(e.port == 0x64 || e.port == 0x60) << "only the keyboard controller is touched";
  }
  ExpectMachineReleased("oversized image");
  EXPECT_EQ(std::count(Notebook().Flash().begin(), Notebook().Flash().end(), 0x5A),
            static_cast<long>(Notebook().Flash().size()));
}

TEST_F(FlashProcedureTest, EcThatStopsAnsweringEndsTheRunWithOneTimeoutLine) {
  sim::NotebookConfig config;
  config.faults.ecStopsAfterCommandWrites = 2000;
  BootMachine(config);
  OpenImage(SampleImage(BankSize));
  EXPECT_EQ(Run(), 0);
  const std::string shown = Joined(window.events);
  EXPECT_NE(shown.find("memo:EC not answering (time-out)!!\n"), std::string::npos) << shown;
  std::vector<std::string> tail(window.events.end() - 5, window.events.end());
  EXPECT_EQ(Joined(tail), "memo:Verify Fail!!\nprogress:76\npercent:76\nlabel:Verify Fail!!\npause:50\n");
  EXPECT_TRUE(Notebook().KeyboardEnabled());
  EXPECT_TRUE(Notebook().InFlashMode()) << "nothing more is sent to an EC that stopped answering";
}

TEST_F(FlashProcedureTest, FlashThatStaysBusyStillEndsFlashMode) {
  sim::NotebookConfig config;
  config.faults.flashStaysBusy = true;
  config.accessCostUs = 50;
  BootMachine(config);
  OpenImage(SampleImage(BankSize));
  EXPECT_EQ(Run(), 0);
  const std::string shown = Joined(window.events);
  EXPECT_NE(shown.find("memo:Flash stays busy (time-out)!!\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Block Verify Fail"), std::string::npos) << "the time-out is named instead";
  ExpectMachineReleased("busy flash");
}

}  // namespace
}  // namespace enginetest
