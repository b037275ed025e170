#include "sim/notebook.h"

#include <algorithm>

#include "flasher/engine/ec_protocol.h"
#include "sim/ec_channel.h"
#include "sim/kbc8042.h"
#include "sim/sim_clock.h"
#include "sim/spi_chip.h"
#include "sim/violation_log.h"

namespace sim {
namespace {
constexpr size_t kPortCount = 0x10000;
constexpr uint8_t kUnmappedPortValue = 0xFF;  // nothing drives the bus
}  // namespace

struct Notebook::Impl {
  explicit Impl(const NotebookConfig& c)
      : config(c),
        flash(c.flashSize, 0xFF),
        chip(c, &flash, &violations),
        ec(c, &chip, &violations),
        kbc(c.faults.kbcStuck, &violations),
        ecMapped(!c.faults.noEc),
        counters(new PortCounters[kPortCount]()) {}

  NotebookConfig config;
  std::vector<uint8_t> flash;
  ViolationLog violations;
  SpiChip chip;
  EcChannel ec;
  Kbc8042 kbc;
  const bool ecMapped;
  bool traceOn = false;
  std::vector<PortEvent> trace;
  std::unique_ptr<PortCounters[]> counters;
  PortCounters totals;
};

Notebook::Notebook(const NotebookConfig& config) : impl_(new Impl(config)) {}

Notebook::~Notebook() = default;

uint8_t Notebook::In(uint16_t port) {
  Impl& d = *impl_;
  ClockChargeAccess(d.config.accessCostUs);
  uint8_t value = kUnmappedPortValue;
  if (d.ecMapped && port == d.config.ecCommandPort) {
    value = d.ec.ReadStatus(ClockNowUs());
  } else if (d.ecMapped && port == d.config.ecDataPort) {
    value = d.ec.ReadData(ClockNowUs());
  } else if (port == KbcStatusPort) {
    value = d.kbc.ReadStatus();
  } else if (port == KbcDataPort) {
    value = d.kbc.ReadData();
  }
  ++d.counters[port].reads;
  ++d.totals.reads;
  if (d.traceOn) d.trace.push_back({false, port, value});
  return value;
}

void Notebook::Out(uint16_t port, uint8_t value) {
  Impl& d = *impl_;
  ClockChargeAccess(d.config.accessCostUs);
  if (d.ecMapped && port == d.config.ecCommandPort) {
    d.ec.WriteCommand(value, ClockNowUs());
  } else if (d.ecMapped && port == d.config.ecDataPort) {
    d.ec.WriteData(value, ClockNowUs());
  } else if (port == KbcCommandPort) {
    d.kbc.WriteCommand(value);
  }
  ++d.counters[port].writes;
  ++d.totals.writes;
  if (d.traceOn) d.trace.push_back({true, port, value});
}

void Notebook::EnableTrace(bool enabled) { impl_->traceOn = enabled; }
const std::vector<PortEvent>& Notebook::Trace() const { return impl_->trace; }
void Notebook::ClearTrace() { impl_->trace.clear(); }

PortCounters Notebook::Totals() const { return impl_->totals; }
PortCounters Notebook::CountersFor(uint16_t port) const { return impl_->counters[port]; }

void Notebook::ResetCounters() {
  std::fill(impl_->counters.get(), impl_->counters.get() + kPortCount, PortCounters{});
  impl_->totals = PortCounters{};
}

std::vector<uint8_t>& Notebook::Flash() { return impl_->flash; }
bool Notebook::InFlashMode() const { return impl_->ec.InFlashMode(); }
bool Notebook::KeyboardEnabled() const { return impl_->kbc.KeyboardEnabled(); }
uint8_t Notebook::FlashStatusRegister() const { return impl_->chip.Status(ClockNowUs()); }
const std::vector<std::string>& Notebook::Violations() const { return impl_->violations.Entries(); }
const NotebookConfig& Notebook::Config() const { return impl_->config; }

void Notebook::SetFlashModeExitHandler(std::function<void()> handler) {
  impl_->ec.SetFlashModeExitHandler(std::move(handler));
}

}  // namespace sim
