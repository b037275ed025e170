#pragma once
// How long the simulated chip stays busy: its datasheet typical time, or the machine's own
// time for that kind, lengthened by the slow-flash fault.
#include <cstdint>

#include "sim/notebook.h"

namespace sim {

// Several times typical, and still well inside the few seconds a flasher allows a status
// poll: a 64 KB block erase of 700 ms becomes 2.8 s.
constexpr uint32_t kSlowFlashFactor = 4;

// The busy time at the configured times; instant-flash does not change it.
uint32_t BusyTimeUs(const NotebookConfig& config, BusyKind kind);

}  // namespace sim
