// A port library that lacks Out32: the flasher must refuse it without calling anything.
#include <cstdlib>

#include "protocol/port_library_abi.h"

extern "C" {
__attribute__((visibility("default"))) uint16_t Inp32(uint16_t) { std::abort(); }
__attribute__((visibility("default"))) int32_t IsInpOutDriverOpen(void) { std::abort(); }
}
