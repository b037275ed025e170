#pragma once
// The port library's C entry points, working on "the current notebook". Native tests
// bind the flasher's port access to SimInp32, SimOut32 and SimIsInpOutDriverOpen, so the
// code above the entry points is the code that ships; the substitute DLLs forward their
// exports to them.
#include "protocol/port_library_abi.h"
#include "sim/notebook.h"

namespace sim {

// The notebook the entry points work on; nullptr detaches. The caller keeps it alive.
void AttachNotebook(Notebook* notebook);
Notebook* AttachedNotebook();

}  // namespace sim

extern "C" {
// With no notebook attached the driver is not open, reads give 0xFF, writes are dropped.
uint16_t PORT_LIBRARY_CALL SimInp32(uint16_t port);
void PORT_LIBRARY_CALL SimOut32(uint16_t port, uint16_t value);
int32_t PORT_LIBRARY_CALL SimIsInpOutDriverOpen(void);
}
