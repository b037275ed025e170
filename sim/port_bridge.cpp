/*
 * Forwards the port library's C calls to one notebook held in a plain global pointer, which it
 * does not own. Detach a notebook before destroying it, or the next call uses a dead object.
 */
#include "sim/port_bridge.h"

namespace sim {
namespace {
Notebook* gCurrent = nullptr;
constexpr uint16_t kNoDeviceValue = 0xFF;
}  // namespace

void AttachNotebook(Notebook* notebook) { gCurrent = notebook; }
Notebook* AttachedNotebook() { return gCurrent; }

}  // namespace sim

uint16_t PORT_LIBRARY_CALL SimInp32(uint16_t port) {
  sim::Notebook* notebook = sim::AttachedNotebook();
  return notebook != nullptr ? notebook->In(port) : sim::kNoDeviceValue;
}

void PORT_LIBRARY_CALL SimOut32(uint16_t port, uint16_t value) {
  sim::Notebook* notebook = sim::AttachedNotebook();
  // Only the low byte reaches the port: 0x1234 writes 0x34.
  if (notebook != nullptr) notebook->Out(port, static_cast<uint8_t>(value));
}

int32_t PORT_LIBRARY_CALL SimIsInpOutDriverOpen(void) { return sim::AttachedNotebook() != nullptr ? 1 : 0; }
