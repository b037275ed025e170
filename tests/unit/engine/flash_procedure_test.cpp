// Whole runs of the flash procedure on the simulated notebook: what the window shows, in
// order, and what the flash, the keyboard and the EC are left with.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_procedure.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/image_size.h"
#include "flasher/engine/spi_flash_ops.h"
#include "protocol/spi_nor.h"
#include "sim/busy_times.h"
#include "tests/unit/sample_image.h"

namespace enginetest {
namespace {

constexpr uint8_t kEndCommand = 0xFE;

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Records what the window was asked to show, one entry per visible change; onEvent sees
// each entry as it happens, in the middle of the run.
class RecordingWindow : public FlashRunWindow {
 public:
  std::vector<std::string> events;
  std::string checksum;
  std::function<void(const std::string&)> onEvent;

  void SetStatusCaption(const std::wstring& text) override { caption_ = Narrow(text); }
  void RepaintStatusLabel() override { Record("label:" + caption_); }
  void AppendStatusLine() override { Record("memo:" + caption_); }
  void SetProgress(int position) override { Record("progress:" + std::to_string(position)); }
  void ShowPercent(const std::wstring& text) override { Record("percent:" + Narrow(text)); }
  void RepaintWindow() override { Record("window"); }
  void ShowChecksum(const std::wstring& text) override { checksum = Narrow(text); }
  void ShowEcVersion() override { Record("version"); }
  void Pause(uint32_t ms) override { Record("pause:" + std::to_string(ms)); }

 private:
  void Record(const std::string& event) {
    events.push_back(event);
    if (onEvent) onEvent(event);
  }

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

// One file per test: ctest runs the tests side by side.
std::string TestImagePath() {
  const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
  return (std::filesystem::temp_directory_path() / ("kf-" + std::to_string(getpid()) + "-" + test + ".bin")).string();
}

class FlashProcedureTest : public EngineTest {
 protected:
  void TearDown() override {
    if (gFlashRun.ImageFile) std::fclose(gFlashRun.ImageFile);
    std::filesystem::remove(imagePath);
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

  // The image as a named file, which a test can resize while the run reads it.
  void OpenImageFile(const std::vector<uint8_t>& image) {
    std::ofstream(imagePath, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
    gFlashRun.ImageFile = std::fopen(imagePath.c_str(), "rb");
    ASSERT_NE(gFlashRun.ImageFile, nullptr);
  }

  uint8_t Run(uint8_t endCommand = kEndCommand) {
    testing::internal::CaptureStdout();
    const uint8_t result = RunFlashProcedure(window, endCommand);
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
    EXPECT_EQ(static_cast<size_t>(std::count(flash.begin() + end, flash.end(), 0x5A)), flash.size() - end)
        << what << ": nothing past the image's last bank changes";
    EXPECT_EQ(Notebook().FlashStatusRegister() & SpiStatusProtectAll, SpiStatusProtectAll) << what << ": protected";
    EXPECT_TRUE(Notebook().Violations().empty()) << what;
  }

  RecordingWindow window;
  std::string console;
  const std::string imagePath = TestImagePath();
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
  // Images that end in the first or in the second half of their last bank, or with it.
  const uint32_t sizes[] = {1, BankSize, BankSize + 1, 2 * BankSize + 300, 1001, BankSize + HalfSize + 0x1235};
  for (sim::ChipModel model : sim::AllChipModels()) {
    for (uint32_t size : sizes) {
      // A 64 KB part: larger images are refused, as the chip-size test shows.
      if (model == sim::ChipModel::MacronixSmallPage && size > BankSize) continue;
      sim::NotebookConfig config;
      config.chip = model;
      config.instantFlash = true;  // 35 runs; the busy waits are the slow-flash test's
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

// A slow EC makes every wait of the run loop; the run obeys each, so nothing is refused.
TEST_F(FlashProcedureTest, SlowEcStillTakesAWholeRunWithoutAViolation) {
  sim::NotebookConfig config;
  config.ecTakeDelayUs = 40;
  config.ecAnswerDelayUs = 150;
  config.faults.staleOutputByte = 0x55;
  BootMachine(config);
  const std::vector<uint8_t> image = SampleImage(BankSize + 1);
  OpenImage(image);
  EXPECT_EQ(Run(), 1);
  ExpectFlashHolds(image, "slow EC");
  ExpectMachineReleased("slow EC");
}

// The flasher cannot tell whether the EC firmware knows the end command it was configured
// with; one that does not stays in flash mode, which the machine shows.
TEST_F(FlashProcedureTest, OnlyTheEndCommandTheEcKnowsEndsFlashMode) {
  struct Case {
    uint8_t machineEnd;
    uint8_t sent;
    bool flashModeLeft;
  };
  for (const Case c : {Case{0xFE, 0xFE, true}, Case{0xFC, 0xFC, true}, Case{0xFE, 0xFC, false}}) {
    SCOPED_TRACE(std::to_string(c.machineEnd) + " sent " + std::to_string(c.sent));
    sim::NotebookConfig config;
    config.flashEndCommand = c.machineEnd;
    BootMachine(config);
    OpenImage(SampleImage(100));
    EXPECT_EQ(Run(c.sent), 1);
    EXPECT_EQ(Notebook().InFlashMode(), !c.flashModeLeft);
    EXPECT_EQ(Notebook().Violations().empty(), c.flashModeLeft);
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

// A byte the EC left unread before the run would otherwise be taken for its answer to the
// handshake.
TEST_F(FlashProcedureTest, StaleByteInTheEcOutputIsDroppedBeforeTheHandshake) {
  sim::NotebookConfig config;
  config.faults.staleOutputByte = 0x55;
  BootMachine(config);
  const std::vector<uint8_t> image = SampleImage(BankSize);
  OpenImage(image);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Joined(window.events), Joined(SuccessfulRun({100})));
  ExpectFlashHolds(image, "after a stale byte");
  ExpectMachineReleased("after a stale byte");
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

// A pipe has no length to take.
std::FILE* PipeHolding(const std::vector<uint8_t>& bytes) {
  int ends[2];
  if (pipe(ends) != 0) return nullptr;
  const bool written = write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(ends[1]);
  return written ? fdopen(ends[0], "rb") : nullptr;
}

std::FILE* FileBeyondSixteenMegabytes() {
  std::FILE* file = std::tmpfile();
  std::fseek(file, MaxImageSize, SEEK_SET);
  std::fputc(0x00, file);
  std::rewind(file);
  return file;
}

TEST_F(FlashProcedureTest, ImageWhoseSizeIsRefusedLeavesTheKeyboardAndTheEcAlone) {
  struct Case {
    const char* name;
    std::function<std::FILE*()> open;
  };
  const Case cases[] = {
      {"beyond 16 MB", FileBeyondSixteenMegabytes},
      {"size cannot be taken", [] { return PipeHolding(SampleImage(1000)); }},
  };
  for (const Case& c : cases) {
    window = RecordingWindow{};
    BootMachine({});
    Notebook().EnableTrace(true);
    gFlashRun.ImageFile = c.open();
    ASSERT_NE(gFlashRun.ImageFile, nullptr) << c.name;
    EXPECT_EQ(Run(), 0) << c.name;
    std::vector<std::string> expected;
    Append(&expected, Row{"Bin file larger than 16MB, not flashed!!", kAtEnd, -1, nullptr, 50});
    Append(&expected, kVerifyFail);
    EXPECT_EQ(Joined(window.events), Joined(expected)) << c.name;
    EXPECT_TRUE(Notebook().Trace().empty()) << c.name << ": neither the 8042 nor the EC is touched";
    ExpectMachineReleased(c.name);
    EXPECT_EQ(std::count(Notebook().Flash().begin(), Notebook().Flash().end(), 0x5A),
              static_cast<long>(Notebook().Flash().size()))
        << c.name;
    std::fclose(gFlashRun.ImageFile);
    gFlashRun.ImageFile = nullptr;
  }
}

// The run reads the image whole before it turns the keyboard off: whatever happens to the
// file afterwards, the flash gets the image as it was then, and verifies against it.
TEST_F(FlashProcedureTest, ImageChangedOnDiskDuringTheRunIsFlashedAsItWasRead) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> change;
  };
  const Case cases[] = {
      {"shrunk", [](const std::string& path) { std::filesystem::resize_file(path, BankSize + 100); }},
      {"rewritten in place",
       [](const std::string& path) {
         std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(0);
         file << std::string(3 * BankSize, '\x33');
       }},
      {"removed", [](const std::string& path) { std::filesystem::remove(path); }},
  };
  for (const Case& c : cases) {
    window = RecordingWindow{};
    BootMachine({});
    const std::vector<uint8_t> image = SampleImage(3 * BankSize);
    OpenImageFile(image);
    window.onEvent = [&](const std::string& event) {
      if (event == "memo:EC ACK OK.") c.change(imagePath);
    };
    EXPECT_EQ(Run(), 1) << c.name;
    EXPECT_EQ(Joined(window.events), Joined(SuccessfulRun({33, 66, 100}))) << c.name;
    ExpectFlashHolds(image, c.name);
    ExpectMachineReleased(c.name);
    std::fclose(gFlashRun.ImageFile);
    gFlashRun.ImageFile = nullptr;
  }
}

// An image the file cannot give as far as its size is refused before the keyboard or the EC
// is touched: nothing of it reaches the flash.
TEST_F(FlashProcedureTest, ImageThatCannotBeReadWholeIsRefusedBeforeTheKeyboardGoesOff) {
  BootMachine({});
  Notebook().EnableTrace(true);
  std::ofstream(imagePath, std::ios::binary) << std::string(1000, '\x11');
  // Open for writing only: the file has a size, but every read fails.
  gFlashRun.ImageFile = fdopen(open(imagePath.c_str(), O_WRONLY), "wb");
  ASSERT_NE(gFlashRun.ImageFile, nullptr);
  EXPECT_EQ(Run(), 0);
  std::vector<std::string> expected;
  Append(&expected, Row{"Can't read Bin file!!", kAtEnd, -1, nullptr, 50});
  Append(&expected, kVerifyFail);
  EXPECT_EQ(Joined(window.events), Joined(expected));
  EXPECT_TRUE(Notebook().Trace().empty()) << "neither the 8042 nor the EC is touched";
  EXPECT_EQ(std::count(Notebook().Flash().begin(), Notebook().Flash().end(), 0x5A),
            static_cast<long>(Notebook().Flash().size()));
}

// An image larger than the chip its identification names would wrap past the chip's end
// onto its first bank: it is refused once the chip is known, before the first erase, and
// flash mode ends.
TEST_F(FlashProcedureTest, ImageLargerThanTheIdentifiedChipIsRefusedBeforeTheFirstErase) {
  struct Case {
    sim::ChipModel chip;
    uint32_t chipBytes;  // what its capacity code names, also the simulated flash's size
  };
  const Case cases[] = {
      {sim::ChipModel::MacronixSmallPage, 64 * 1024},
      {sim::ChipModel::GenericJedec, 1024 * 1024},
  };
  for (const Case& c : cases) {
    const std::string what = sim::ChipModelName(c.chip);
    window = RecordingWindow{};
    sim::NotebookConfig config;
    config.chip = c.chip;
    config.flashSize = c.chipBytes;
    config.instantFlash = true;
    BootMachine(config);
    OpenImage(SampleImage(c.chipBytes + 1));
    EXPECT_EQ(Run(), 0) << what;
    std::vector<std::string> expected;
    Append(&expected, kAckOk);
    Append(&expected, kStart);
    Append(&expected, Row{"Bin file larger than the flash chip, not flashed!!", kAtEnd, -1, nullptr, 50});
    Append(&expected, kVerifyFail);
    EXPECT_EQ(Joined(window.events), Joined(expected)) << what;
    EXPECT_EQ(std::count(Notebook().Flash().begin(), Notebook().Flash().end(), 0x5A),
              static_cast<long>(Notebook().Flash().size()))
        << what << ": nothing erased or written";
    ExpectMachineReleased(what.c_str());

    window = RecordingWindow{};
    BootMachine(config);
    const std::vector<uint8_t> fitting = SampleImage(c.chipBytes);
    OpenImage(fitting);
    EXPECT_EQ(Run(), 1) << what << ": an image of the chip's size fits";
    ExpectFlashHolds(fitting, what);
  }
}

TEST_F(FlashProcedureTest, ImageThatGrowsDuringTheRunIsFlashedAsItWasAtTheStart) {
  BootMachine({});
  const std::vector<uint8_t> image = SampleImage(BankSize + 100);
  OpenImageFile(image);
  window.onEvent = [&](const std::string& event) {
    if (event == "window" && gFlashRun.BanksLoaded == 1) {
      std::ofstream(imagePath, std::ios::binary | std::ios::app) << std::string(2 * BankSize, '\x00');
    }
  };
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(gFlashRun.BanksLoaded, 2);
  ExpectFlashHolds(image, "grown image");
  EXPECT_EQ(std::count(Notebook().Flash().begin() + 2 * BankSize, Notebook().Flash().end(), 0x5A),
            static_cast<long>(Notebook().Flash().size() - 2 * BankSize))
      << "nothing past the banks of the image at the start";
  ExpectMachineReleased("grown image");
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

// A flash that is slow but finishes: every wait lasts longer than typical, and the run
// still passes on every chip model.
TEST_F(FlashProcedureTest, SlowFlashOnEveryChipModelStillPasses) {
  for (sim::ChipModel model : sim::AllChipModels()) {
    const std::string what = std::string("slow ") + sim::ChipModelName(model);
    sim::NotebookConfig config;
    config.chip = model;
    config.faults.slowFlash = true;
    config.accessCostUs = 10;  // a tenth of the polls through seconds of erase
    BootMachine(config);
    const std::vector<uint8_t> image = SampleImage(BankSize / 2 + 3);
    OpenImage(image);
    ASSERT_EQ(Run(), 1) << what << "\n" << Joined(window.events);
    ExpectFlashHolds(image, what);
    ExpectMachineReleased(what.c_str());
  }
}

TEST(SlowFlash, EveryBusyTimeIsLongerThanTypicalAndInsideTheStatusPollLimit) {
  for (sim::ChipModel model : sim::AllChipModels()) {
    for (size_t kind = 0; kind < sim::kBusyKindCount; ++kind) {
      sim::NotebookConfig config;
      config.chip = model;
      const uint32_t typicalUs = sim::BusyTimeUs(config, static_cast<sim::BusyKind>(kind));
      if (typicalUs == 0) continue;  // the part has no such operation
      config.faults.slowFlash = true;
      const uint32_t slowUs = sim::BusyTimeUs(config, static_cast<sim::BusyKind>(kind));
      SCOPED_TRACE(std::string(sim::ChipModelName(model)) + " busy kind " + std::to_string(kind));
      EXPECT_GE(slowUs, 2 * typicalUs);
      EXPECT_LT(slowUs, SpiStatusPollLimitMs * 1000 / 2) << "with room for the polls' own time";
    }
  }
}

}  // namespace
}  // namespace enginetest
