// Port accesses per byte and host time per port access of the bank operations, on every
// chip model: programming, blank check, verify and checksum read of one 64 KB bank.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_notebook.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/spi_flash_ops.h"

namespace bench {
namespace {

enum class Operation { Program, BlankCheck, Verify, Checksum };

// Prepares the flash for the operation (outside the timing) and runs it.
void RunOperation(benchmark::State& state, sim::ChipModel model, Operation operation) {
  // BootIdentified must come first: it resets the engine state and identifies the chip, and the
  // program kind read below depends on that.
  auto notebook = BootIdentified(model);
  LoadRandomBank();
  const SpiProgramKind program = gSpiFlash.Chip.program;
  SilencedStdout silenced;
  uint64_t accesses = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass starts from an erased bank, so the blank check finds it blank and programming
    // never meets the bytes of the pass before.
    SpiEraseBank(0, 0, 0);
    gFlashRun.ProgrammedBytes = 0;
    // Only the verify needs the image in the flash; the checksum reads the erased bank.
    if (operation == Operation::Verify) SpiProgramBank(program, 0, 0, 0);
    // Taken after the erase and any preparing program, so their port accesses stay out of the
    // count.
    const uint64_t before = Accesses(**notebook);
    state.ResumeTiming();
    switch (operation) {
      case Operation::Program:
        SpiProgramBank(program, 0, 0, 0);
        break;
      case Operation::BlankCheck:
        benchmark::DoNotOptimize(SpiBlankCheck(0, 0, 0));
        break;
      case Operation::Verify:
        benchmark::DoNotOptimize(SpiVerifyBank(0, 0, 0));
        break;
      case Operation::Checksum:
        benchmark::DoNotOptimize(SpiReadChecksum(0, 0, 0));
        break;
    }
    accesses += Accesses(**notebook) - before;
  }
  // With a 65536-byte bank, 10 passes and 3932160 accesses give 6.0 per byte, for programming an
  // x_floor of 1.0.
  const double perByte = static_cast<double>(accesses) / static_cast<double>(state.iterations()) / BankSize;
  const double floor = operation == Operation::Program ? kSendFloorPerByte : kReadFloorPerByte;
  state.counters["accesses/byte"] = perByte;
  state.counters["floor/byte"] = floor;
  state.counters["x_floor"] = perByte / floor;
  // The rate is accesses per second; inverted, it reads as seconds per access.
  state.counters["time/access"] =
      benchmark::Counter(static_cast<double>(accesses), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RegisterAll() {
  const std::pair<Operation, const char*> operations[] = {
      {Operation::Program, "program"},
      {Operation::BlankCheck, "blank_check"},
      {Operation::Verify, "verify"},
      {Operation::Checksum, "checksum"},
  };
  for (sim::ChipModel model : sim::AllChipModels()) {
    for (const auto& [operation, name] : operations) {
      const std::string title = std::string(name) + "/" + sim::ChipModelName(model);
      // Captured by value, because the benchmark runs after these loop variables are gone.
      benchmark::RegisterBenchmark(title.c_str(), [model, operation = operation](benchmark::State& state) {
        RunOperation(state, model, operation);
      })->Unit(benchmark::kMillisecond);
    }
  }
}

// Initialising this constant registers the benchmarks before main starts.
const bool kRegistered = (RegisterAll(), true);

}  // namespace
}  // namespace bench
