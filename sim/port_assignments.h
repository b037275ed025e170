#pragma once
// Which device answers on which port, as a list, so that a machine whose devices would
// share a port can be refused before it runs.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/notebook.h"

namespace sim {

struct PortUse {
  uint16_t port;
  std::string user;  // the machine-file key that places it, or the device
};

// Every port of the configured devices. The ACPI EC's ports are left out where the EC
// channel sits on them.
std::vector<PortUse> PortUses(const NotebookConfig& config);

// False with "<user> and <user> are the same port 0x...." when two uses share a port.
bool CheckNoPortShared(const NotebookConfig& config, std::string* error);

}  // namespace sim
