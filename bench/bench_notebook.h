#pragma once
// A simulated notebook bound to the engine, for the benchmarks.
#include <memory>

#include "sim/notebook.h"
#include "tests/support/bound_notebook.h"

namespace bench {

constexpr double kSendFloorPerByte = 6.0;  // 4 status reads, 2 command writes
constexpr double kReadFloorPerByte = 5.0;  // 3 status reads, 1 command write, 1 data read

// A notebook with the chip whose EC takes every byte and answers at once and whose chip
// finishes every erase and program at once: the floors count the flasher's own port work,
// not the status reads of waits (the busy times are update_time_model's).
sim::NotebookConfig ReadyNotebook(sim::ChipModel model);

// Builds a ready notebook with the chip, binds the engine to it, puts the EC into
// flash mode and identifies the chip.
std::unique_ptr<testsupport::BoundNotebook> BootIdentified(sim::ChipModel model);

// One bank of pseudo-random image bytes in FlashImage; ImageSize one bank.
void LoadRandomBank();

uint64_t Accesses(const sim::Notebook& notebook);

// The verify writes its progress to standard output, where the benchmark reports too.
class SilencedStdout {
 public:
  SilencedStdout();
  ~SilencedStdout();

 private:
  int saved_;
};

}  // namespace bench
