// Whole flash runs on the simulated notebook: port accesses per image byte against the
// protocol floor, host time per access, and the heap a run needs for a 64 KB against a
// 16 MB image.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench_notebook.h"
#include "flash_run_support.h"
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_procedure.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/spi_flash_ops.h"
#include "heap_peak.h"
#include "tests/support/engine_state.h"

namespace bench {
namespace {

// Per image byte a run sends it once (program) and reads it twice (blank check, verify).
constexpr double kRunFloorPerByte = kSendFloorPerByte + 2 * kReadFloorPerByte;

void FlashRun(benchmark::State& state, sim::ChipModel model, uint32_t imageSize) {
  testsupport::ResetEngineState();
  sim::NotebookConfig config = ReadyNotebook(model);
  config.flashSize = std::max<uint32_t>(imageSize, 0x100000);
  testsupport::BoundNotebook notebook(config);
  gFlashRun.ImageFile = ImageFile(imageSize);
  UnseenWindow window;
  SilencedStdout silenced;
  uint64_t accesses = 0;
  size_t heapPeak = 0;
  bool passed = true;
  for (auto _ : state) {
    const uint64_t before = Accesses(*notebook);
    ResetHeapPeak();
    passed &= RunFlashProcedure(window, config.flashEndCommand) == 1;
    heapPeak = std::max(heapPeak, HeapPeakSinceReset());
    accesses += Accesses(*notebook) - before;
  }
  std::fclose(gFlashRun.ImageFile);
  if (!passed) state.SkipWithError("a run failed");
  const double perByte = static_cast<double>(accesses) / static_cast<double>(state.iterations()) / imageSize;
  state.counters["accesses/byte"] = perByte;
  state.counters["floor/byte"] = kRunFloorPerByte;
  state.counters["x_floor"] = perByte / kRunFloorPerByte;
  state.counters["time/access"] =
      benchmark::Counter(static_cast<double>(accesses), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["heap_peak_bytes"] = static_cast<double>(heapPeak);
}

void RegisterAll() {
  for (sim::ChipModel model : sim::AllChipModels()) {
    for (uint32_t wanted : {128u * 1024u, 1024u * 1024u}) {
      const uint32_t size = ImageSizeOn(model, wanted);
      if (size != wanted && wanted != 128u * 1024u) continue;  // one run at the chip's own size
      const std::string name = std::string("run/") + sim::ChipModelName(model) + "/" + std::to_string(size / 1024) + "K";
      benchmark::RegisterBenchmark(name.c_str(), [model, size](benchmark::State& state) { FlashRun(state, model, size); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
    }
  }
  for (uint32_t size : {64u * 1024u, 16u * 1024u * 1024u}) {
    const std::string name = "run_heap/generic-jedec/" + std::to_string(size / 1024) + "K";
    benchmark::RegisterBenchmark(name.c_str(), [size](benchmark::State& state) {
      FlashRun(state, sim::ChipModel::GenericJedec, size);
    })->Unit(benchmark::kMillisecond)->Iterations(1);
  }
}

const bool kRegistered = (RegisterAll(), true);

}  // namespace
}  // namespace bench
