#pragma once
// Work that may block for long (a file on a share that does not answer), run on a thread of
// its own and waited for at most a given time, so that the caller goes on in any case. Work
// that is given up goes on alone until it ends: it must own everything it uses.
#include <cstdint>
#include <functional>

namespace os {

// True when `work` ended within limitMs.
bool RunWithin(std::function<void()> work, uint32_t limitMs);

}  // namespace os
