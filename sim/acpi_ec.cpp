#include "sim/acpi_ec.h"

namespace sim {

void AcpiEc::WriteCommand(uint8_t value) {
  if (host_.Halted()) return;  // the byte is never taken
  if (!host_.TakeCommand(value)) log_.Record("acpi ec: unknown command " + HexByte(value));
}

void AcpiEc::WriteData(uint8_t value, uint64_t nowUs) {
  if (host_.Halted()) return;
  if (!host_.TakeData(value, nowUs)) log_.Record("acpi ec: data byte " + HexByte(value) + " without a command");
}

}  // namespace sim
