#pragma once
// Counts the bytes held through operator new, so a benchmark can tell the peak a run needs.
#include <cstddef>

namespace bench {

// Starts a new peak from what is held now.
void ResetHeapPeak();
// Most bytes held since the last reset, above what was held at the reset.
size_t HeapPeakSinceReset();

}  // namespace bench
