// Host time of one port access through the bound entry points against a direct call of
// the simulator.
#include <benchmark/benchmark.h>

#include "bench_notebook.h"
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/port_access.h"

namespace bench {
namespace {

void PortReadThroughEntryPoints(benchmark::State& state) {
  auto notebook = BootIdentified(sim::ChipModel::GenericJedec);
  for (auto _ : state) benchmark::DoNotOptimize(PortRead8(DefaultStatusPort));
}
BENCHMARK(PortReadThroughEntryPoints);

void PortReadDirectSimulatorCall(benchmark::State& state) {
  auto notebook = BootIdentified(sim::ChipModel::GenericJedec);
  for (auto _ : state) benchmark::DoNotOptimize((*notebook)->In(DefaultStatusPort));
}
BENCHMARK(PortReadDirectSimulatorCall);

}  // namespace
}  // namespace bench
