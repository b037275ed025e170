#pragma once
// The EC's two host interfaces as the simulator tests address them.
#include <cstdint>

#include "protocol/acpi_ec.h"
#include "sim/notebook.h"

namespace simtest {

struct Interface {
  const char* name;
  uint16_t command;  // also the status port
  uint16_t data;
};
constexpr Interface kAcpi = {"acpi", AcpiEcCommandPort, AcpiEcDataPort};
constexpr Interface kChannel = {"channel", sim::kDefaultEcCommandPort, sim::kDefaultEcDataPort};

}  // namespace simtest
