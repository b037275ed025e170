// A port I/O library that only has the shape of the real one: the release kit's checks look at
// its file, nothing ever calls it.
#include <cstdint>

extern "C" {

__declspec(dllexport) int16_t Inp32(int16_t) { return 0; }
__declspec(dllexport) void Out32(int16_t, int16_t) {}
__declspec(dllexport) int32_t IsInpOutDriverOpen() { return 0; }

}  // extern "C"
