/*
 * Looks up a busy time by kind: a configured value wins, even zero, and the slow-flash factor
 * multiplies either, so 18000 us becomes 72000.
 */
#include "sim/busy_times.h"

#include "sim/chip_models.h"

namespace sim {

uint32_t BusyTimeUs(const NotebookConfig& config, BusyKind kind) {
  const size_t index = static_cast<size_t>(kind);
  const uint32_t base = config.busyTimes[index].value_or(TraitsOf(config.chip).typicalBusyUs[index]);
  return config.faults.slowFlash ? base * kSlowFlashFactor : base;
}

}  // namespace sim
