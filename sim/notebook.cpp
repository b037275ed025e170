#include "sim/notebook.h"

#include <algorithm>
#include <utility>

#include "protocol/acpi_ec.h"
#include "protocol/kbc8042.h"
#include "sim/acpi_ec.h"
#include "sim/ec_channel.h"
#include "sim/ec_host_interface.h"
#include "sim/kbc8042.h"
#include "sim/sim_clock.h"
#include "sim/spi_chip.h"
#include "sim/super_io.h"
#include "sim/violation_log.h"

namespace sim {
namespace {
// One counter slot for each 16-bit port number, so a port indexes the array without a range check.
constexpr size_t kPortCount = 0x10000;
constexpr uint8_t kUnmappedPortValue = 0xFF;  // nothing drives the bus
}  // namespace

struct Notebook::Impl {
  // Members are built in the order of their declaration, not of this list. Flash, violations,
  // chip, firmware and keyboard controller must stay declared ahead of the devices that take their
  // addresses.
  explicit Impl(const NotebookConfig& c)
      : config(c),
        flash(c.flashSize, 0xFF),
        chip(c, &flash, &violations),
        firmware{c.ecSpace},
        kbc(c, &violations),
        ec(c, &chip, &kbc, &firmware, &violations),
        acpiEc(c, &firmware, &violations),
        superIo(c.superIo, &violations),
        ecMapped(!c.faults.noEc),
        acpiEcMapped(!c.faults.noEc && !c.faults.noAcpiEc),
        counters(new PortCounters[kPortCount]()) {}

  ByteSpace& TargetOf(CopyTarget target);
  void CopyFirmwareStartBytes();
  // The EC left flash mode on the end command it took at `takenUs` and restarts.
  void BeginRestart(uint64_t takenUs);
  void FinishRestartIfDue(uint64_t nowUs);

  NotebookConfig config;
  std::vector<uint8_t> flash;
  ViolationLog violations;
  SpiChip chip;
  EcFirmwareState firmware;
  Kbc8042 kbc;  // before the EC, which asks it whether the keyboard is off
  EcChannel ec;
  AcpiEc acpiEc;
  SuperIo superIo;
  const bool ecMapped;
  const bool acpiEcMapped;  // a missing EC has no ACPI interface either
  // Has a meaning only while firmware.restarting is set.
  uint64_t restartEndsAtUs = 0;
  std::function<void()> onFlashModeExit;
  bool traceOn = false;
  std::vector<PortEvent> trace;
  std::unique_ptr<PortCounters[]> counters;
  PortCounters totals;
};

ByteSpace& Notebook::Impl::TargetOf(CopyTarget target) {
  switch (target) {
    case CopyTarget::EcSpace:
      return firmware.space;
    case CopyTarget::BramBank0:
      return superIo.Bram(0);
    case CopyTarget::BramBank1:
      return superIo.Bram(1);
  }
  return firmware.space;
}

// The restart is timed from when the EC took the end command, not from the host's write: taken at
// 1000 us with a restart time of 2000000, it ends at 2001000. With no restart time it finishes
// right here, so the exit handler that runs next already finds the firmware started.
void Notebook::Impl::BeginRestart(uint64_t takenUs) {
  firmware.restarting = true;
  restartEndsAtUs = takenUs + config.ecRestartUs;
  if (config.ecRestartUs == 0) FinishRestartIfDue(restartEndsAtUs);
}

// No timer runs this: In and Out call it before they reach a device, so an ended restart takes
// effect at the next port access. Until that access, EcSpace and Bram still show the bytes from
// before the copies. A restart is over at exactly restartEndsAtUs, and calls outside a restart do
// nothing.
void Notebook::Impl::FinishRestartIfDue(uint64_t nowUs) {
  if (!firmware.restarting || nowUs < restartEndsAtUs) return;
  firmware.restarting = false;
  ec.FirmwareStarted();
  acpiEc.FirmwareStarted();
  CopyFirmwareStartBytes();
}

Notebook::Notebook(const NotebookConfig& config) : impl_(new Impl(config)) {
  // Capturing this is sound because a Notebook can be neither copied nor moved: it holds a
  // unique_ptr and declares its destructor.
  impl_->ec.SetFlashModeExitHandler([this](uint64_t takenUs) {
    impl_->BeginRestart(takenUs);
    if (impl_->onFlashModeExit) impl_->onFlashModeExit();
  });
}

Notebook::~Notebook() = default;

uint8_t Notebook::In(uint16_t port) {
  Impl& d = *impl_;
  // Charged before the device is asked, so the device sees the time at the end of the access: on
  // the virtual clock at 10 us with a cost of 1, it answers as of 11.
  ClockChargeAccess(d.config.accessCostUs);
  d.FinishRestartIfDue(ClockNowUs());
  uint8_t value = kUnmappedPortValue;
  if (d.ecMapped && port == d.config.ecCommandPort) {
    value = d.ec.ReadStatus(ClockNowUs());
  } else if (d.ecMapped && port == d.config.ecDataPort) {
    value = d.ec.ReadData(ClockNowUs());
  } else if (port == KbcStatusPort) {
    value = d.kbc.ReadStatus(ClockNowUs());
  } else if (port == KbcDataPort) {
    value = d.kbc.ReadData(ClockNowUs());
  } else if (d.acpiEcMapped && port == AcpiEcCommandPort) {
    value = d.acpiEc.ReadStatus(ClockNowUs());
  } else if (d.acpiEcMapped && port == AcpiEcDataPort) {
    value = d.acpiEc.ReadData(ClockNowUs());
  } else if (d.superIo.Decodes(port)) {
    value = d.superIo.Read(port);
  }
  // Accesses that no device answers count too, and are traced with the value 0xFF.
  ++d.counters[port].reads;
  ++d.totals.reads;
  if (d.traceOn) d.trace.push_back({false, port, value});
  return value;
}

void Notebook::Out(uint16_t port, uint8_t value) {
  Impl& d = *impl_;
  ClockChargeAccess(d.config.accessCostUs);
  d.FinishRestartIfDue(ClockNowUs());
  if (d.ecMapped && port == d.config.ecCommandPort) {
    d.ec.WriteCommand(value, ClockNowUs());
  } else if (d.ecMapped && port == d.config.ecDataPort) {
    d.ec.WriteData(value, ClockNowUs());
  } else if (port == KbcCommandPort) {
    d.kbc.WriteCommand(value, ClockNowUs());
  } else if (d.acpiEcMapped && port == AcpiEcCommandPort) {
    d.acpiEc.WriteCommand(value, ClockNowUs());
  } else if (d.acpiEcMapped && port == AcpiEcDataPort) {
    d.acpiEc.WriteData(value, ClockNowUs());
  } else if (d.superIo.Decodes(port)) {
    d.superIo.Write(port, value);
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

// This is the very vector the chip works on, so assigning to it replaces the chip's contents. The
// firmware-start copies do not follow by themselves; call StartEcFirmware after it.
std::vector<uint8_t>& Notebook::Flash() { return impl_->flash; }
const std::vector<uint8_t>& Notebook::Flash() const { return impl_->flash; }
bool Notebook::InFlashMode() const { return impl_->ec.InFlashMode(); }
bool Notebook::KeyboardEnabled() const { return impl_->kbc.KeyboardEnabled(ClockNowUs()); }
uint8_t Notebook::FlashStatusRegister() const { return impl_->chip.Status(ClockNowUs()); }
uint64_t Notebook::FlashBusyTotalUs() const { return impl_->chip.BusyTotalUs(); }
ByteSpace& Notebook::EcSpace() { return impl_->firmware.space; }
ByteSpace& Notebook::Bram(int bank) { return impl_->superIo.Bram(bank); }
const std::vector<std::string>& Notebook::Violations() const { return impl_->violations.Entries(); }
const NotebookConfig& Notebook::Config() const { return impl_->config; }

// There is one handler: a new one replaces the last, and an empty one turns the call off.
void Notebook::SetFlashModeExitHandler(std::function<void()> handler) { impl_->onFlashModeExit = std::move(handler); }

void Notebook::SetFlashWriteHandler(std::function<void(uint32_t first, uint32_t count)> handler) {
  impl_->chip.SetArrayWriteHandler(std::move(handler));
}

void Notebook::StartEcFirmware() { impl_->CopyFirmwareStartBytes(); }

void Notebook::ResumeFlashMode() { impl_->firmware.flashMode = true; }

// Copies wrap at the end of the flash and of the target, so no setting reaches outside.
void Notebook::Impl::CopyFirmwareStartBytes() {
  // An empty flash would make the modulo below divide by zero.
  if (flash.empty()) return;
  for (const FirmwareStartCopy& copy : config.firmwareStartCopies) {
    ByteSpace& target = TargetOf(copy.target);
    for (uint32_t i = 0; i < copy.count; ++i) {
      // The sum is wider than the 8-bit address, so it wraps only at the modulo: four bytes from
      // 0xFE land at 0xFE, 0xFF, 0x00 and 0x01. Likewise offset 0x1F000 in a 64 KB flash reads
      // from 0xF000.
      target[(copy.address + i) % kByteSpaceSize] = flash[(copy.flashOffset + i) % flash.size()];
    }
  }
}

}  // namespace sim
