#pragma once
// What the simulated silicon refused or the protocol did not expect, in order.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sim {

class ViolationLog {
 public:
  void Record(std::string text) { entries_.push_back(std::move(text)); }
  const std::vector<std::string>& Entries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
};

// "0x5A": how the log names bytes.
std::string HexByte(uint8_t value);

}  // namespace sim
