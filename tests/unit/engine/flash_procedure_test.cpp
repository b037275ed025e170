// Whole runs of the flash procedure on the simulated notebook: what the window shows, in
// order, and what the flash, the keyboard and the EC are left with.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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
#include "shown_steps_window.h"
#include "sim/busy_times.h"
#include "tests/unit/sample_image.h"

namespace enginetest {
namespace {

constexpr uint8_t kEndCommand = 0xFE;

// What a run shows, step by step: (text, ProgressBar1, Lbl_Process, when Lbl_status is
// repainted, pause in ms), with the window's own repaints and the EC version readout.
const std::vector<ShownStep> kOneBankRun = {
    {"EC ACK OK.", kUnchanged, kUnchanged, kBeforeMemoLine, 50},
    {"Start flash!!", kUnchanged, kUnchanged, kBeforeMemoLine, 50},
    {kWindowRepainted},
    {"Start Block....", 1, "1", kAtEnd, 50},
    {"Check Block....", 25, kUnchanged, kAtEnd, 50},
    {"Start Programming....", 50, "50", kAtEnd, 50},
    {"Start Verify....", 75, "75", kAtEnd, 50},
    {kNoText, 100},
    {"Verify OK!!", 100, "100", kAtEnd, 50},
    {"CheckSum OK!!", kUnchanged, kUnchanged, kNotRepainted, 500},
    {kEcVersionShown},
};

// 65,537 bytes: 99 % programmed after the first bank.
const std::vector<ShownStep> kTwoBankRun = {
    {"EC ACK OK.", kUnchanged, kUnchanged, kBeforeMemoLine, 50},
    {"Start flash!!", kUnchanged, kUnchanged, kBeforeMemoLine, 50},
    {kWindowRepainted},
    {"Start Block....", 1, "1", kAtEnd, 50},
    {"Check Block....", 25, kUnchanged, kAtEnd, 50},
    {"Start Programming....", 50, "50", kAtEnd, 50},
    {"Start Verify....", 75, "75", kAtEnd, 50},
    {kNoText, 99},
    {kWindowRepainted},
    {kWindowRepainted},
    {kNoText, kUnchanged, kUnchanged, kNotRepainted, 100},
    {"Continue to Flash 64K Page2....", kUnchanged, kUnchanged, kNotRepainted, 100},
    {"Start Block....", 1, "1", kAtEnd, 50},
    {"Check Block....", 25, kUnchanged, kAtEnd, 50},
    {"Start Programming....", 50, "50", kAtEnd, 50},
    {"Start Verify....", 75, "75", kAtEnd, 50},
    {kNoText, 100},
    {"Verify OK!!", 100, "100", kAtEnd, 50},
    {"CheckSum OK!!", kUnchanged, kUnchanged, kNotRepainted, 500},
    {kEcVersionShown},
};

// Three whole banks: the second-bank text comes once, before bank 1 only.
const std::vector<ShownStep> kThreeBankRun = {
    {"EC ACK OK.", kUnchanged, kUnchanged, kBeforeMemoLine, 50},
    {"Start flash!!", kUnchanged, kUnchanged, kBeforeMemoLine, 50},
    {kWindowRepainted},
    {"Start Block....", 1, "1", kAtEnd, 50},
    {"Check Block....", 25, kUnchanged, kAtEnd, 50},
    {"Start Programming....", 50, "50", kAtEnd, 50},
    {"Start Verify....", 75, "75", kAtEnd, 50},
    {kNoText, 33},
    {kWindowRepainted},
    {kWindowRepainted},
    {kNoText, kUnchanged, kUnchanged, kNotRepainted, 100},
    {"Continue to Flash 64K Page2....", kUnchanged, kUnchanged, kNotRepainted, 100},
    {"Start Block....", 1, "1", kAtEnd, 50},
    {"Check Block....", 25, kUnchanged, kAtEnd, 50},
    {"Start Programming....", 50, "50", kAtEnd, 50},
    {"Start Verify....", 75, "75", kAtEnd, 50},
    {kNoText, 66},
    {kWindowRepainted},
    {"Start Block....", 1, "1", kAtEnd, 50},
    {"Check Block....", 25, kUnchanged, kAtEnd, 50},
    {"Start Programming....", 50, "50", kAtEnd, 50},
    {"Start Verify....", 75, "75", kAtEnd, 50},
    {kNoText, 100},
    {"Verify OK!!", 100, "100", kAtEnd, 50},
    {"CheckSum OK!!", kUnchanged, kUnchanged, kNotRepainted, 500},
    {kEcVersionShown},
};

// One file per test: ctest runs the tests side by side.
std::string TestImagePath() {
  const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
  return (std::filesystem::temp_directory_path() / ("kf-" + std::to_string(getpid()) + "-" + test + ".bin")).string();
}

std::FILE* TemporaryFileHolding(const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::tmpfile();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return file;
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

// A file with a size whose every read fails: it is open for writing only.
std::FILE* WriteOnlyFileOf1000Bytes(const std::string& path) {
  std::ofstream(path, std::ios::binary) << std::string(1000, '\x11');
  return fdopen(open(path.c_str(), O_WRONLY), "wb");
}

sim::NotebookConfig Machine(const std::function<void(sim::NotebookConfig&)>& configure) {
  sim::NotebookConfig config;
  configure(config);
  return config;
}

// A chip whose capacity code names the simulated flash's size.
sim::NotebookConfig ChipOfSize(sim::ChipModel chip, uint32_t bytes) {
  sim::NotebookConfig config;
  config.chip = chip;
  config.flashSize = bytes;
  config.instantFlash = true;
  return config;
}

bool AskedForJedecId(const std::vector<sim::PortEvent>& trace) {
  return std::any_of(trace.begin(), trace.end(),
                     [](const sim::PortEvent& e) { return e.isWrite && e.value == SpiOpJedecId; });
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
    gFlashRun.ImageFile = TemporaryFileHolding(image);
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

  void ExpectShown(const std::vector<ShownStep>& expected, const std::string& what) {
    EXPECT_EQ(Describe(window.steps), Describe(expected)) << what;
  }

  // Every way out leaves the keyboard on and the EC out of flash mode.
  void ExpectMachineReleased(const std::string& what) {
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

  bool FlashAsBooted() {
    return std::count(Notebook().Flash().begin(), Notebook().Flash().end(), 0x5A) ==
           static_cast<std::ptrdiff_t>(Notebook().Flash().size());
  }

  ShownStepsWindow window;
  std::string console;
  const std::string imagePath = TestImagePath();
};

TEST_F(FlashProcedureTest, StatusTextsOfOneTwoAndThreeBankRuns) {
  struct Case {
    uint32_t size;
    const std::vector<ShownStep>& shown;
  };
  const Case cases[] = {
      {BankSize, kOneBankRun},
      {BankSize + 1, kTwoBankRun},
      {3 * BankSize, kThreeBankRun},
  };
  for (const Case& c : cases) {
    const std::string what = "size " + std::to_string(c.size);
    window = ShownStepsWindow{};
    BootMachine({});
    OpenImage(SampleImage(c.size));
    EXPECT_EQ(Run(), 1) << what;
    ExpectShown(c.shown, what);
    ExpectMachineReleased(what);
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
      ExpectMachineReleased(what);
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
    const wchar_t* shown;
  };
  const Case cases[] = {
      {{0x00}, L"FEFF01"},
      {std::vector<uint8_t>(2 * BankSize, 0xFF), L"1FE0000"},
  };
  for (const Case& c : cases) {
    BootMachine({});
    OpenImage(c.image);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(window.checksum, c.shown);
  }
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
  ExpectShown(kOneBankRun, "after a stale byte");
  ExpectFlashHolds(image, "after a stale byte");
  ExpectMachineReleased("after a stale byte");
}

// Every way a run fails: what it shows, step by step, and what the keyboard, the EC and the
// flash are left with.
TEST_F(FlashProcedureTest, EachFailureShowsItsStepsAndReleasesTheMachine) {
  const ShownStep ackOk{"EC ACK OK.", kUnchanged, kUnchanged, kBeforeMemoLine, 50};
  const ShownStep started{"Start flash!!", kUnchanged, kUnchanged, kBeforeMemoLine, 50};
  const ShownStep runFailed{"Verify Fail!!", 76, "76", kAtEnd, 50};
  struct Case {
    const char* name;
    sim::NotebookConfig config;
    std::function<std::FILE*(const std::string& path)> open;
    std::vector<ShownStep> shown;
    bool portsTouched;  // false: neither the 8042 nor the EC hears of the run
    bool chipAskedForId;
    uint8_t banksLoaded;
    bool flashAsBooted;      // nothing erased or written
    bool ecLeftInFlashMode;  // nothing more goes to an EC that stopped answering
    std::string console;
    std::vector<std::string> violations;  // what the simulated notebook refused
  };
  // A failed bank is still protected again after the end command, over follow-mode
  // commands an EC out of flash mode does not know.
  const std::vector<std::string> protectAfterTheEnd = {"ec: unknown command 0x01", "ec: unknown command 0x02",
                                                       "ec: unknown command 0x05", "ec: unknown command 0x04"};
  const auto holding = [](std::vector<uint8_t> image) {
    return [image](const std::string&) { return TemporaryFileHolding(image); };
  };
  std::vector<uint8_t> stuckBitImage = SampleImage(BankSize + 10);
  stuckBitImage[10] = 0x00;
  const Case cases[] = {
      {"handshake refused", Machine([](sim::NotebookConfig& m) { m.faults.ackOverride = 0x5A; }),
       holding(SampleImage(100)),
       {{"EC ACK Fail !ACK = 5A", kUnchanged, kUnchanged, kBeforeMemoLine, 0}},
       true, false, 0, true, false, "", {}},
      {"image beyond 16 MB", {}, [](const std::string&) { return FileBeyondSixteenMegabytes(); },
       {{"Bin file larger than 16MB, not flashed!!", kUnchanged, kUnchanged, kAtEnd, 50}, runFailed},
       false, false, 0, true, false, "", {}},
      {"image size cannot be taken", {}, [](const std::string&) { return PipeHolding(SampleImage(1000)); },
       {{"Bin file larger than 16MB, not flashed!!", kUnchanged, kUnchanged, kAtEnd, 50}, runFailed},
       false, false, 0, true, false, "", {}},
      {"image cannot be read as far as its size", {}, WriteOnlyFileOf1000Bytes,
       {{"Can't read Bin file!!", kUnchanged, kUnchanged, kAtEnd, 50}, runFailed},
       false, false, 0, true, false, "", {}},
      {"image larger than the 64 KB chip", ChipOfSize(sim::ChipModel::MacronixSmallPage, 64 * 1024),
       holding(SampleImage(64 * 1024 + 1)),
       {ackOk, started, {"Bin file larger than the flash chip, not flashed!!", kUnchanged, kUnchanged, kAtEnd, 50},
        runFailed},
       true, true, 0, true, false, "", {}},
      {"image larger than the 1 MB chip", ChipOfSize(sim::ChipModel::GenericJedec, 1024 * 1024),
       holding(SampleImage(1024 * 1024 + 1)),
       {ackOk, started, {"Bin file larger than the flash chip, not flashed!!", kUnchanged, kUnchanged, kAtEnd, 50},
        runFailed},
       true, true, 0, true, false, "", {}},
      {"empty image", {}, holding({}), {ackOk, started, runFailed}, true, true, 0, true, false, "", {}},
      {"first bank of two not blank after the erase",
       Machine([](sim::NotebookConfig& m) {
         m.chip = sim::ChipModel::MacronixPage;
         m.faults.unerasableBank = 0;
       }),
       holding(SampleImage(2 * BankSize)),
       {ackOk,
        started,
        {kWindowRepainted},
        {"Start Block....", 1, "1", kAtEnd, 50},
        {"Check Block....", 25, kUnchanged, kAtEnd, 50},
        {"Block Verify Fail!!", kUnchanged, kUnchanged, kAtEnd, 50},
        {kNoText, 0},
        runFailed},
       true, true, 1, true, false, "", protectAfterTheEnd},
      {"first bank of two does not verify",
       Machine([](sim::NotebookConfig& m) {
         m.faults.stuckBitAddress = 10;
         m.faults.stuckBitMask = 0x80;
       }),
       holding(stuckBitImage),
       {ackOk,
        started,
        {kWindowRepainted},
        {"Start Block....", 1, "1", kAtEnd, 50},
        {"Check Block....", 25, kUnchanged, kAtEnd, 50},
        {"Start Programming....", 50, "50", kAtEnd, 50},
        {"Start Verify....", 75, "75", kAtEnd, 50},
        {kNoText, 99},
        runFailed},
       true, true, 1, false, false, "Verify...        : \xDB -- Verify Fail. \n", protectAfterTheEnd},
      {"EC stops answering during the identification",
       Machine([](sim::NotebookConfig& m) { m.faults.ecStopsAfterCommandWrites = 10; }),
       holding(SampleImage(BankSize)),
       {ackOk, started, {"EC not answering (time-out)!!", kUnchanged, kUnchanged, kAtEnd, 50}, runFailed},
       true, true, 0, true, true, "", {}},
      {"EC stops answering during a bank",
       Machine([](sim::NotebookConfig& m) { m.faults.ecStopsAfterCommandWrites = 2000; }),
       holding(SampleImage(BankSize)),
       {ackOk,
        started,
        {kWindowRepainted},
        {"Start Block....", 1, "1", kAtEnd, 50},
        {"Check Block....", 25, kUnchanged, kAtEnd, 50},
        {"EC not answering (time-out)!!", kUnchanged, kUnchanged, kAtEnd, 50},
        runFailed},
       true, true, 1, false, true, "", {}},
      {"flash stays busy",
       Machine([](sim::NotebookConfig& m) {
         m.faults.flashStaysBusy = true;
         m.accessCostUs = 50;  // a fiftieth of the polls through the status poll limit
       }),
       holding(SampleImage(BankSize)),
       {ackOk,
        started,
        {kWindowRepainted},
        {"Start Block....", 1, "1", kAtEnd, 50},
        {"Check Block....", 25, kUnchanged, kAtEnd, 50},
        {"Flash stays busy (time-out)!!", kUnchanged, kUnchanged, kAtEnd, 50},
        runFailed},
       // The bank's steps go on to its blank check, which fails; the chip ignores them.
       true, true, 1, false, false, "",
       {"flash: 0x06 while busy", "flash: 0xD8 while busy", "flash: 0x04 while busy", "flash: 0x0B while busy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window = ShownStepsWindow{};
    BootMachine(c.config);
    Notebook().EnableTrace(true);
    if (gFlashRun.ImageFile) std::fclose(gFlashRun.ImageFile);
    gFlashRun.ImageFile = c.open(imagePath);
    ASSERT_NE(gFlashRun.ImageFile, nullptr);
    EXPECT_EQ(Run(), 0);
    ExpectShown(c.shown, c.name);
    EXPECT_EQ(console, c.console);
    EXPECT_EQ(!Notebook().Trace().empty(), c.portsTouched);
    EXPECT_EQ(AskedForJedecId(Notebook().Trace()), c.chipAskedForId);
    EXPECT_EQ(gFlashRun.BanksLoaded, c.banksLoaded);
    EXPECT_EQ(FlashAsBooted(), c.flashAsBooted);
    EXPECT_TRUE(Notebook().KeyboardEnabled());
    EXPECT_EQ(Notebook().InFlashMode(), c.ecLeftInFlashMode);
    EXPECT_FALSE(gFlashRun.FlashImage[0] || gFlashRun.FlashImage[1]) << "bank buffers released";
    EXPECT_EQ(Notebook().Violations(), c.violations);
  }
}

TEST_F(FlashProcedureTest, ImageOfTheIdentifiedChipsSizeFits) {
  for (const sim::NotebookConfig& config : {ChipOfSize(sim::ChipModel::MacronixSmallPage, 64 * 1024),
                                            ChipOfSize(sim::ChipModel::GenericJedec, 1024 * 1024)}) {
    const std::string what = sim::ChipModelName(config.chip);
    BootMachine(config);
    const std::vector<uint8_t> image = SampleImage(config.flashSize);
    OpenImage(image);
    EXPECT_EQ(Run(), 1) << what;
    ExpectFlashHolds(image, what);
  }
}

// The gate sees the copy read whole, before the keyboard or the EC hears of the run: a
// refused image touches no port and leaves the flash as it was; an accepted one flashes.
TEST_F(FlashProcedureTest, GateSeesTheWholeCopyBeforeAnyPortIsTouched) {
  const ShownStep refused{"Bin file does not match the update kit, not flashed!!", kUnchanged, kUnchanged, kAtEnd, 50};
  const ShownStep runFailed{"Verify Fail!!", 76, "76", kAtEnd, 50};
  const std::vector<uint8_t> image = SampleImage(BankSize + 10);
  for (const bool accepted : {false, true}) {
    window = ShownStepsWindow{};
    BootMachine({}).EnableTrace(true);
    OpenImage(image);
    std::vector<uint8_t> seen;
    bool portsTouchedFirst = false;
    const ImageGate gate = [&](const std::vector<uint8_t>& copy) {
      seen = copy;
      portsTouchedFirst = !Notebook().Trace().empty();
      return accepted;
    };
    testing::internal::CaptureStdout();
    const uint8_t result = RunFlashProcedure(window, kEndCommand, std::nullopt, gate);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(seen, image) << accepted;
    EXPECT_FALSE(portsTouchedFirst) << accepted;
    EXPECT_EQ(result, accepted ? 1 : 0);
    if (accepted) {
      ExpectFlashHolds(image, "accepted");
    } else {
      ExpectShown({refused, runFailed}, "refused");
      EXPECT_TRUE(Notebook().Trace().empty()) << "neither the 8042 nor the EC hears of a refused image";
      EXPECT_TRUE(FlashAsBooted());
    }
    ExpectMachineReleased(accepted ? "accepted" : "refused");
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
    window = ShownStepsWindow{};
    BootMachine({});
    const std::vector<uint8_t> image = SampleImage(3 * BankSize);
    OpenImageFile(image);
    window.onAction = [&](const std::string& action) {
      if (action == "memo:EC ACK OK.") c.change(imagePath);
    };
    EXPECT_EQ(Run(), 1) << c.name;
    ExpectShown(kThreeBankRun, c.name);
    ExpectFlashHolds(image, c.name);
    ExpectMachineReleased(c.name);
    std::fclose(gFlashRun.ImageFile);
    gFlashRun.ImageFile = nullptr;
  }
}

TEST_F(FlashProcedureTest, ImageThatGrowsDuringTheRunIsFlashedAsItWasAtTheStart) {
  BootMachine({});
  const std::vector<uint8_t> image = SampleImage(BankSize + 100);
  OpenImageFile(image);
  window.onAction = [&](const std::string& action) {
    if (action == "window" && gFlashRun.BanksLoaded == 1) {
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
    ASSERT_EQ(Run(), 1) << what << "\n" << Describe(window.steps);
    ExpectFlashHolds(image, what);
    ExpectMachineReleased(what);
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
