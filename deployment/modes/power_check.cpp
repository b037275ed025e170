/*
 * Tests mains before charge, so on battery only the adapter is asked for; a charge of 24 % is
 * refused, 25 % or an absent one passes.
 */
#include "deployment/modes/power_check.h"

std::optional<std::wstring> PowerRefusal(const os::PowerStatus& status) {
  if (status.onMains == false) return L"on battery power, nothing flashed: connect the AC adapter";
  if (status.batteryChargePercent && *status.batteryChargePercent < MinimumChargePercent) {
    return L"battery charged " + std::to_wstring(*status.batteryChargePercent) + L" %, under " +
           std::to_wstring(MinimumChargePercent) + L" %, nothing flashed: charge it first";
  }
  return std::nullopt;
}
