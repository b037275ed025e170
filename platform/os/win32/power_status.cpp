/*
 * Turns the Windows power report into a PowerStatus, setting a field only when Windows knows its
 * value.
 */
#include "platform/os/power_status.h"

#include <windows.h>

namespace os {

PowerStatus ReadPowerStatus() {
  SYSTEM_POWER_STATUS system{};
  if (!GetSystemPowerStatus(&system)) return {};
  constexpr BYTE kUnknown = 255;
  constexpr BYTE kNoSystemBattery = 128;
  PowerStatus status;
  if (system.ACLineStatus != kUnknown) status.onMains = system.ACLineStatus == 1;
  const bool batteryKnown = system.BatteryFlag != kUnknown && (system.BatteryFlag & kNoSystemBattery) == 0;
  // Windows reports an unknown charge as 255, which this range check leaves out.
  if (batteryKnown && system.BatteryLifePercent <= 100) status.batteryChargePercent = system.BatteryLifePercent;
  return status;
}

}  // namespace os
