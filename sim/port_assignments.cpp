/*
 * Lists the ports a configuration gives to its devices, each with a name for messages, and refuses
 * a configuration in which two entries have the same port. The check works on that list alone, so
 * an overlap is permitted by leaving an entry out of it.
 */
#include "sim/port_assignments.h"

#include <cstdio>

#include "protocol/acpi_ec.h"
#include "protocol/kbc8042.h"

namespace sim {
namespace {

std::string HexPort(uint16_t port) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", port);
  return text;
}

}  // namespace

std::vector<PortUse> PortUses(const NotebookConfig& config) {
  std::vector<PortUse> uses = {
      {config.ecCommandPort, "ec-command-port"},
      {config.ecDataPort, "ec-data-port"},
      {KbcCommandPort, "the keyboard controller"},
      {KbcDataPort, "the keyboard controller's data port"},
  };
  if (!config.faults.noAcpiEc) {
    for (const uint16_t port : {AcpiEcCommandPort, AcpiEcDataPort}) {
      // Each port is tested by itself: a channel with only one port on the ACPI EC's pair still
      // leaves the other one listed.
      if (port != config.ecCommandPort && port != config.ecDataPort) uses.push_back({port, "the ACPI EC"});
    }
  }
  const SuperIoConfig& sio = config.superIo;
  // Without a Super I/O chip its BRAM ports are not claimed either.
  if (sio.indexPort != kNoSuperIo) {
    uses.push_back({sio.indexPort, "super-io-index-port"});
    uses.push_back({static_cast<uint16_t>(sio.indexPort + 1), "the Super I/O data port"});
    for (int bank = 0; bank < 2; ++bank) {
      const std::string key = "bram-bank" + std::to_string(bank) + "-base";
      uses.push_back({sio.bramBase[bank], key});
      // Bases 0x70 and 0x72 claim 0x70 to 0x73, without overlap.
      uses.push_back({static_cast<uint16_t>(sio.bramBase[bank] + 1), key + " + 1"});
    }
  }
  return uses;
}

bool CheckNoPortShared(const NotebookConfig& config, std::string* error) {
  const std::vector<PortUse> uses = PortUses(config);
  for (size_t i = 0; i < uses.size(); ++i) {
    // Starting after i compares each pair once and never an entry with itself; the first clash in
    // list order is reported.
    for (size_t j = i + 1; j < uses.size(); ++j) {
      if (uses[i].port != uses[j].port) continue;
      *error = uses[i].user + " and " + uses[j].user + " are the same port " + HexPort(uses[i].port);
      return false;
    }
  }
  return true;
}

}  // namespace sim
