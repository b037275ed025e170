#pragma once
// An unattended flash starts only on mains power with a battery that could carry the
// notebook through a lost plug: a flash cut off half-way leaves an EC without firmware.
// A status the system cannot tell counts as mains; a machine without a battery passes.
#include <optional>
#include <string>

#include "platform/os/power_status.h"

constexpr int MinimumChargePercent = 25;

// Why a flash must not start on this power, or nothing when it may.
std::optional<std::wstring> PowerRefusal(const os::PowerStatus& status);
