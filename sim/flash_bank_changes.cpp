/*
 * Compares two flash images bank by bank and turns the resulting bank numbers into text.
 */
#include "sim/flash_bank_changes.h"

#include <algorithm>

#include "sim/notebook.h"

namespace sim {

std::vector<uint32_t> ChangedBanks(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  std::vector<uint32_t> banks;
  for (size_t start = 0; start < before.size(); start += kBankSize) {
    // The last bank may be short, so its end is clamped to the size of the image.
    const size_t end = std::min(start + kBankSize, before.size());
    if (!std::equal(before.begin() + start, before.begin() + end, after.begin() + start)) {
      banks.push_back(static_cast<uint32_t>(start / kBankSize));
    }
  }
  return banks;
}

std::string BankListText(const std::vector<uint32_t>& banks) {
  if (banks.empty()) return "none";
  std::string text;
  for (uint32_t bank : banks) text += (text.empty() ? "" : ",") + std::to_string(bank);
  return text;
}

}  // namespace sim
