// Whole banks through identify, unprotect, erase, blank check, program, verify and
// protect on every chip model, with the flash contents checked afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine_fixture.h"
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/run_failure.h"
#include "flasher/engine/spi_flash_ops.h"
#include "protocol/spi_nor.h"
#include "tests/unit/sample_image.h"

namespace enginetest {
namespace {

// Runs the engine's whole flash cycle against a simulated notebook and then reads the simulated
// flash directly. Each test boots a chip through BootChip, with any faults set in the config, and
// hands an image to FlashImage, which identifies the chip once and then takes the banks in order.
// The engine calls share gFlashRun and gSpiFlash: the image size, the loaded bank, the chip class,
// the checksum and the programmed count all pass through them, so a test that runs several chips
// must reset both.
class BankCycleTest : public EngineTest {
 protected:
  sim::Notebook& BootChip(sim::NotebookConfig config) {
    Boot(config);
    Notebook().EnableTrace(false);
    // Old firmware everywhere, so an erase that misses a byte shows.
    std::fill(Notebook().Flash().begin(), Notebook().Flash().end(), 0x5A);
    EnterFlashModeQuietly();
    return Notebook();
  }

  // Bytes past the image end become 0xFF, the value of erased flash. For an image of BankSize + 77
  // bytes, bank 1 takes 77 image bytes and the rest is fill.
  void LoadBank(const std::vector<uint8_t>& image, uint32_t bank) {
    // The halves are allocated once and reused by later banks, so the loop below must overwrite
    // all of them or bytes of the previous bank would stay.
    for (auto& half : gFlashRun.FlashImage) {
      if (!half) half = std::make_unique<uint8_t[]>(HalfSize);
    }
    for (uint32_t i = 0; i < BankSize; ++i) {
      const uint32_t at = bank * BankSize + i;
      gFlashRun.FlashImage[i / HalfSize][i % HalfSize] = at < image.size() ? image[at] : 0xFF;
    }
  }

  // Returns false at the first bank that does not verify.
  bool FlashImage(const std::vector<uint8_t>& image) {
    // The blank check and the program calls stop by this size, so it is set before the first bank.
    gFlashRun.ImageSize = static_cast<uint32_t>(image.size());
    SpiIdentify();
    // Read only after SpiIdentify, which chooses the chip class.
    const SpiProgramKind program = gSpiFlash.Chip.program;
    // Rounds up: 1 byte and BankSize both give one bank, BankSize + 77 gives two.
    const uint32_t banks = (gFlashRun.ImageSize + BankSize - 1) / BankSize;
    for (uint32_t bank = 0; bank < banks; ++bank) {
      LoadBank(image, bank);
      const auto b = static_cast<uint8_t>(bank);
      SpiUnprotect();
      SpiEraseBank(b, 0, 0);
      if (!SpiBlankCheck(b, 0, 0)) return false;
      SpiProgramBank(program, b, 0, 0);
      const bool verified = SpiVerifyBank(b, 0, 0);
      // Protects before the verify result is looked at, so a bank that fails the verify is left
      // protected too. A failed blank check returns earlier, with the chip still unprotected.
      SpiProtect();
      if (!verified) return false;
    }
    return true;
  }
};

TEST_F(BankCycleTest, EveryChipModelHoldsTheImageWithItsFill) {
  const uint32_t sizes[] = {
      1,                   // one byte
      300,                 // ends in the middle of a page
      BankSize,            // ends at a bank end
      BankSize + 77,       // a second, short bank
      1001,                // odd: the last pair of a two-byte program takes the fill
  };
  for (sim::ChipModel model : sim::AllChipModels()) {
    for (uint32_t size : sizes) {
      // Legacy flags outlive an identification and the checksum adds up over banks, so without
      // these resets one chip's run would leak into the next.
      gSpiFlash = SpiFlashIdentity{};
      gFlashRun = FlashRunState{};
      sim::NotebookConfig config;
      config.chip = model;
      config.instantFlash = true;  // 35 images; whole runs on slow flash test the waits
      BootChip(config);
      const std::vector<uint8_t> image = SampleImage(size);
      testing::internal::CaptureStdout();
      const bool flashed = FlashImage(image);
      const std::string console = testing::internal::GetCapturedStdout();
      const std::string what = std::string(sim::ChipModelName(model)) + " size " + std::to_string(size);
      ASSERT_TRUE(flashed) << what << "\n" << console;

      const std::vector<uint8_t>& flash = Notebook().Flash();
      EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin())) << what;
      // The end of the last bank touched: 0x10000 for 1001 bytes, 0x20000 for BankSize + 77.
      const uint32_t end = (size + BankSize - 1) / BankSize * BankSize;
      EXPECT_EQ(std::count(flash.begin() + size, flash.begin() + end, 0xFF), end - size) << what;
      EXPECT_EQ(flash[end], 0x5A) << what << ": nothing past the last bank changes";
      // The message is built only when the check fails, so front() is not called on an empty list.
      EXPECT_TRUE(Notebook().Violations().empty()) << what << ": " << Notebook().Violations().front();
      EXPECT_EQ(Notebook().FlashStatusRegister() & SpiStatusProtectAll, SpiStatusProtectAll) << what;
      EXPECT_NE(console.find(" -- Verify OK. \n"), std::string::npos) << what;

      // The verify reads whole banks, so the fill counts in the checksum along with the image.
      uint32_t sum = 0;
      for (uint32_t i = 0; i < end; ++i) sum += flash[i];
      EXPECT_EQ(gFlashRun.RomChecksum, sum) << what;
    }
  }
}

TEST_F(BankCycleTest, OddImageOnAnAaiWordChipProgramsPastTheImageEnd) {
  sim::NotebookConfig config;
  config.chip = sim::ChipModel::SstJedec;
  BootChip(config);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(FlashImage(SampleImage(1001)));
  testing::internal::GetCapturedStdout();
  // Pairs take the count from 1000 to 1002 and so past 1001. The count expected is the whole bank,
  // not the image size.
  EXPECT_EQ(gFlashRun.ProgrammedBytes, BankSize) << "the pairs run on to the end of the bank";
}

TEST_F(BankCycleTest, BitThatWillNotProgramFailsTheVerifyWithTheSumSoFar) {
  const uint32_t stuckAt = 0x8005;
  std::vector<uint8_t> image = SampleImage(BankSize);
  // The image wants 0x00 here, so the stuck bit 0x01 reads back as 0x01 and is sure to mismatch.
  image[stuckAt] = 0x00;
  sim::NotebookConfig config;
  config.chip = sim::ChipModel::GenericJedec;
  config.faults.stuckBitAddress = stuckAt;
  config.faults.stuckBitMask = 0x01;
  BootChip(config);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(FlashImage(image));
  const std::string console = testing::internal::GetCapturedStdout();

  uint32_t expected = 0x01;  // the mismatching byte is counted too
  for (uint32_t i = 0; i < stuckAt; ++i) expected += image[i];
  EXPECT_EQ(gFlashRun.RomChecksum, expected);
  const std::string progress(11, '\xDB');
  EXPECT_EQ(console, "Verify...        : " + progress + "\xDB -- Verify Fail. \n")
      << "eleven progress marks for half 0, one for the start of half 1";
}

TEST_F(BankCycleTest, BankThatWillNotEraseFailsTheBlankCheck) {
  sim::NotebookConfig config;
  config.chip = sim::ChipModel::MacronixPage;
  config.faults.unerasableBank = 1;
  BootChip(config);
  testing::internal::CaptureStdout();
  const std::vector<uint8_t> image = SampleImage(BankSize * 2);
  EXPECT_FALSE(FlashImage(image));
  testing::internal::GetCapturedStdout();
  // Only the verify adds to the checksum, so the sum of bank 0 alone shows that the run stopped
  // before verifying bank 1.
  uint32_t bank0Sum = 0;
  for (uint32_t i = 0; i < BankSize; ++i) bank0Sum += image[i];
  EXPECT_EQ(gFlashRun.RomChecksum, bank0Sum) << "bank 0 verified, bank 1 never read back";
}

TEST_F(BankCycleTest, FlashThatStaysBusyTimesOutOnceAndLeavesTheChannelUsable) {
  sim::NotebookConfig config;
  config.chip = sim::ChipModel::GenericJedec;
  config.faults.flashStaysBusy = true;
  // Each access costs time, so the poll limit is reached after a limited number of polls.
  config.accessCostUs = 50;
  BootChip(config);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(FlashImage(SampleImage(100)));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(gRunFailure.Timeout, RunTimeout::FlashStaysBusy);
  EXPECT_LT(ElapsedUs(), (SpiStatusPollLimitMs + 1000) * 1000ull) << "later polls give up at once";
  EXPECT_TRUE(EcSendCommand(0xFE));
  EXPECT_FALSE(Notebook().InFlashMode()) << "the EC still takes the end command";
}

TEST_F(BankCycleTest, EcThatStopsAnsweringNeverPassesABlankCheckOrVerify) {
  sim::NotebookConfig config;
  config.chip = sim::ChipModel::GenericJedec;
  config.faults.ecStopsAfterCommandWrites = 200;
  BootChip(config);
  testing::internal::CaptureStdout();
  // An image of 0xFF is the hard case: a failed read taken for 0xFF would look blank and would
  // match the image as well.
  EXPECT_FALSE(FlashImage(std::vector<uint8_t>(300, 0xFF)));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(gRunFailure.Timeout, RunTimeout::EcNotAnswering);
}

}  // namespace
}  // namespace enginetest
