// The substitute port library: the entry points of a port I/O library, working on the
// simulated notebook that the machine file named by KORRIN_SIM_MACHINE describes. With
// no machine configured, or an unusable one, the driver is not open and every port reads
// 0xFF, so a simulator build can never pretend to flash a real machine.
#include <cstdio>
#include <memory>
#include <string>

#include "protocol/port_library_abi.h"
#include "sim/machine_environment.h"
#include "sim/port_bridge.h"
#include "sim/simulated_machine.h"

#if defined(_WIN32)
#define PORT_LIBRARY_EXPORT  // the .def file names the exports
#else
#define PORT_LIBRARY_EXPORT __attribute__((visibility("default")))
#endif

namespace {

// Opened on the first call, closed (and the flash written back) when the library unloads.
class Session {
 public:
  Session() {
    const std::string path = sim::MachineFileFromEnvironment();
    if (path.empty()) {
      std::fprintf(stderr, "simulated port library: %s names no machine file; driver not open\n",
                   sim::kMachineVariable);
      return;
    }
    std::string error;
    machine_ = sim::SimulatedMachine::Open(path, &error);
    if (!machine_) {
      std::fprintf(stderr, "simulated port library: %s; driver not open\n", error.c_str());
      return;
    }
    sim::AttachNotebook(&machine_->notebook());
  }
  ~Session() {
    if (machine_) sim::AttachNotebook(nullptr);
  }

 private:
  std::unique_ptr<sim::SimulatedMachine> machine_;
};

void OpenSession() { static Session session; }

}  // namespace

extern "C" {

PORT_LIBRARY_EXPORT uint16_t PORT_LIBRARY_CALL Inp32(uint16_t port) {
  OpenSession();
  return SimInp32(port);
}

PORT_LIBRARY_EXPORT void PORT_LIBRARY_CALL Out32(uint16_t port, uint16_t value) {
  OpenSession();
  SimOut32(port, value);
}

PORT_LIBRARY_EXPORT int32_t PORT_LIBRARY_CALL IsInpOutDriverOpen(void) {
  OpenSession();
  return SimIsInpOutDriverOpen();
}

}  // extern "C"
