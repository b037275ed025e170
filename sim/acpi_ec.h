#pragma once
// The EC's ACPI interface at ports 0x66 (status and command) and 0x62 (data): the probe
// and the EC-space read, on the same EC space as the channel. The flash handler does not
// serve it: in flash mode it takes no byte.
#include <cstdint>

#include "sim/ec_host_interface.h"
#include "sim/violation_log.h"

namespace sim {

class AcpiEc {
 public:
  AcpiEc(const NotebookConfig& config, EcFirmwareState* firmware, ViolationLog* log)
      : host_("acpi ec", false, config, firmware, log), log_(*log) {}

  uint8_t ReadStatus(uint64_t nowUs) { return host_.ReadStatus(nowUs); }
  uint8_t ReadData(uint64_t nowUs) { return host_.ReadData(nowUs); }
  void WriteCommand(uint8_t value, uint64_t nowUs);
  void WriteData(uint8_t value, uint64_t nowUs);
  void FirmwareStarted() { host_.FirmwareStarted(); }

 private:
  EcHostInterface host_;
  ViolationLog& log_;
};

}  // namespace sim
