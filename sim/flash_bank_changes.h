#pragma once
// Which 64 KB banks of the flash a run changed: what tells a flasher that wrote only its
// image from one that also touched the flash past it.
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Bank numbers, ascending, of the banks in which any byte differs; both of one size.
std::vector<uint32_t> ChangedBanks(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after);

// "0,1,5", or "none".
std::string BankListText(const std::vector<uint32_t>& banks);

}  // namespace sim
