// LoadNextBank over the run's image copy: each bank where it lies in the image, the part past
// the image's end filled with 0xFF, every byte loaded counted in BinChecksum; the 256 banks
// of a 16 MB image included, past the 8-bit count of banks loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>

#include "flasher/engine/flash_procedure.h"
#include "flasher/engine/flash_run_state.h"
#include "tests/support/engine_state.h"
#include "tests/unit/sample_image.h"

namespace {

constexpr uint32_t kLargestImage = 256 * BankSize;

TEST(LoadNextBankTest, EveryBankOfTheImageIsLoadedFromItsOwnPlace) {
  struct Case {
    uint32_t size;
    uint8_t banksLoadedAfter;  // 8 bits: 256 banks count as 0
  };
  for (const Case c : {Case{BankSize + 1, 2}, Case{kLargestImage, 0}}) {
    SCOPED_TRACE(c.size);
    testsupport::ResetEngineState();
    gFlashRun.Image = SampleImage(c.size);
    for (auto& half : gFlashRun.FlashImage) half = std::make_unique<uint8_t[]>(HalfSize);
    std::vector<uint8_t> padded = gFlashRun.Image;
    padded.resize((c.size + BankSize - 1) / BankSize * BankSize, 0xFF);
    for (uint32_t bank = 0; bank * BankSize < c.size; ++bank) {
      LoadNextBank(bank);
      const auto at = padded.begin() + bank * BankSize;
      ASSERT_TRUE(std::equal(at, at + HalfSize, gFlashRun.FlashImage[0].get())) << "bank " << bank;
      ASSERT_TRUE(std::equal(at + HalfSize, at + BankSize, gFlashRun.FlashImage[1].get())) << "bank " << bank;
    }
    EXPECT_EQ(gFlashRun.BanksLoaded, c.banksLoadedAfter);
    EXPECT_EQ(gFlashRun.BinChecksum, std::accumulate(padded.begin(), padded.end(), 0u));
  }
  testsupport::ResetEngineState();
}

}  // namespace
