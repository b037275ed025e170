#pragma once
// The EC's ACPI interface, which the version readout probes before it reads the EC space.
// Its status port has the channel's bits (EcStatusOutputFull, EcStatusInputFull).
#include <cstdint>

#include "protocol/ec_channel.h"

constexpr uint16_t AcpiEcCommandPort = 0x66;  // also the status port
constexpr uint16_t AcpiEcDataPort = 0x62;
constexpr uint8_t AcpiEcProbeCommand = 0x85;
