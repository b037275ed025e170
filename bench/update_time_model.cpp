// The modelled time of a real update of a 128 KB image (64 KB on the 64 KB part) on each
// chip model: every port access at 1 us (what an ISA-speed I/O cycle costs), the chip's
// datasheet typical busy times, and the run's fixed pauses. The run goes over the simulator
// with instant flash, so its port accesses are the work outside the busy waits (one status
// read per wait), and the chip adds up the busy time each erase, program and status write
// would have taken. A second run with the busy times on the virtual clock checks the model
// against the simulation. Last, the longest update a deployment tool must allow for: the
// largest image (16 MB) on each chip model that takes it.
#include <algorithm>
#include <cstdio>

#include "bench_notebook.h"
#include "flash_run_support.h"
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_procedure.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/spi_flash_ops.h"
#include "platform/os/clock.h"
#include "sim/notebook.h"
#include "tests/support/engine_state.h"

namespace bench {
namespace {

constexpr uint32_t kImageSize = 128 * 1024;
constexpr uint32_t kAccessUs = 1;

struct RunCost {
  uint64_t accesses = 0;
  uint64_t busyUs = 0;
  uint64_t pausesUs = 0;
  uint64_t virtualUs = 0;  // virtual clock time the run took, pauses included
  bool passed = false;
};

// Pauses go to the virtual clock as the native build's sleeps do.
class SleepingWindow : public UnseenWindow {
 public:
  void Pause(uint32_t ms) override {
    UnseenWindow::Pause(ms);
    os::SleepMs(ms);
  }
};

RunCost Run(sim::ChipModel model, bool instantFlash, uint32_t imageSize = kImageSize) {
  // A fresh process per run: the legacy flags of one chip would add an erase to the next.
  testsupport::ResetEngineState();
  sim::NotebookConfig config;
  config.chip = model;
  config.accessCostUs = kAccessUs;
  config.instantFlash = instantFlash;
  config.flashSize = std::max(config.flashSize, imageSize);
  testsupport::BoundNotebook notebook(config);
  gFlashRun.ImageFile = ImageFile(ImageSizeOn(model, imageSize));
  SleepingWindow window;
  RunCost cost;
  const uint64_t startUs = os::VirtualClockUs();
  {
    SilencedStdout silenced;
    cost.passed = RunFlashProcedure(window, config.flashEndCommand) == 1;
  }
  cost.virtualUs = os::VirtualClockUs() - startUs;
  cost.accesses = Accesses(*notebook);
  cost.busyUs = notebook->FlashBusyTotalUs();
  cost.pausesUs = window.pausedMs * 1000;
  std::fclose(gFlashRun.ImageFile);
  gFlashRun.ImageFile = nullptr;
  return cost;
}

double Seconds(uint64_t microseconds) { return static_cast<double>(microseconds) / 1e6; }

uint64_t ModelledUs(const RunCost& cost) { return cost.accesses * kAccessUs + cost.busyUs + cost.pausesUs; }

constexpr uint32_t kLargestImageSize = 16u << 20;

// Every bank pair repeats the same steps, so the time grows by the same amount per pair:
// the 16 MB figure comes from runs of two and four banks, not from a run of 256.
int ReportLargestImage() {
  std::printf("Modelled real update of the largest image, %u MB (from runs of 2 and 4 banks):\n",
              kLargestImageSize >> 20);
  double longest = 0;
  const char* longestModel = "";
  for (sim::ChipModel model : sim::AllChipModels()) {
    if (ImageSizeOn(model, kLargestImageSize) != kLargestImageSize) continue;
    const RunCost two = Run(model, true, 2 * 0x10000);
    const RunCost four = Run(model, true, 4 * 0x10000);
    if (!two.passed || !four.passed) return 1;
    const uint64_t perPairUs = ModelledUs(four) - ModelledUs(two);
    const double total = Seconds(ModelledUs(two) + perPairUs * (kLargestImageSize / 0x20000 - 1));
    std::printf("  %-20s %8.1f s = %5.1f min\n", sim::ChipModelName(model), total, total / 60);
    if (total > longest) {
      longest = total;
      longestModel = sim::ChipModelName(model);
    }
  }
  std::printf("  longest: %s, %.1f min\n", longestModel, longest / 60);
  return 0;
}

int Report() {
  std::printf("Modelled real update of a %u KB image: %u us per port access, datasheet typical busy times,\n"
              "the run's fixed pauses.\n\n",
              kImageSize / 1024, kAccessUs);
  int failures = 0;
  for (sim::ChipModel model : sim::AllChipModels()) {
    const RunCost modelled = Run(model, true);
    const RunCost simulated = Run(model, false);
    const uint64_t accessUs = modelled.accesses * kAccessUs;
    const uint64_t totalUs = accessUs + modelled.busyUs + modelled.pausesUs;
    std::printf("%s (%u KB image)\n", sim::ChipModelName(model), ImageSizeOn(model, kImageSize) / 1024);
    std::printf("  port accesses  %9llu x %u us  %8.3f s\n", static_cast<unsigned long long>(modelled.accesses), kAccessUs,
                Seconds(accessUs));
    std::printf("  chip busy                       %8.3f s\n", Seconds(modelled.busyUs));
    std::printf("  pauses                          %8.3f s\n", Seconds(modelled.pausesUs));
    std::printf("  total                           %8.3f s\n", Seconds(totalUs));
    std::printf("  (simulated with the busy times on the virtual clock: %.3f s)\n\n", Seconds(simulated.virtualUs));
    if (!modelled.passed || !simulated.passed) {
      std::printf("  a run failed\n\n");
      ++failures;
    }
  }
  if (ReportLargestImage() != 0) ++failures;
  return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace bench

int main() { return bench::Report(); }
