#pragma once
// Where the machine draws its power from, as far as the system can tell.
#include <optional>

namespace os {

struct PowerStatus {
  std::optional<bool> onMains;              // nothing when the system cannot tell
  std::optional<int> batteryChargePercent;  // nothing without a battery, or when unknown
};

PowerStatus ReadPowerStatus();

#ifndef _WIN32
// The native build has no power source of its own: the tests give it one.
void SetPowerStatus(const PowerStatus& status);
#endif

}  // namespace os
