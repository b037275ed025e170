/*
 * Passes bytes written to the ACPI ports to the host interface and logs those it does not
 * recognise. A byte the EC does not take ends here unrecorded.
 */
#include "sim/acpi_ec.h"

namespace sim {

void AcpiEc::WriteCommand(uint8_t value, uint64_t nowUs) {
  uint64_t takenUs = 0;
  if (!host_.Receive("command", value, nowUs, &takenUs)) return;
  if (!host_.TakeCommand(value)) log_.Record("acpi ec: unknown command " + HexByte(value));
}

void AcpiEc::WriteData(uint8_t value, uint64_t nowUs) {
  uint64_t takenUs = 0;
  if (!host_.Receive("data", value, nowUs, &takenUs)) return;
  if (!host_.TakeData(value, takenUs)) log_.Record("acpi ec: data byte " + HexByte(value) + " without a command");
}

}  // namespace sim
