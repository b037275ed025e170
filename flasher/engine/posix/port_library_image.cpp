/*
 * Holds the carried library in process memory; the registered flag, not the size, marks its
 * presence, so even an empty registered vector loads successfully.
 */
#include "flasher/engine/port_library_image.h"

#include <utility>

namespace {
struct CarriedLibrary {
  bool registered = false;
  std::vector<uint8_t> bytes;
};
CarriedLibrary gCarried;
}  // namespace

bool LoadCarriedPortLibrary(std::vector<uint8_t>* bytes) {
  if (!gCarried.registered) return false;
  *bytes = gCarried.bytes;
  return true;
}

void RegisterCarriedPortLibrary(std::vector<uint8_t> bytes) {
  gCarried.registered = true;
  gCarried.bytes = std::move(bytes);
}
