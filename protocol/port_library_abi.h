#pragma once
// The port I/O library's calling interface: the three entry points the flasher calls and
// the substitute library exports, with the Windows API calling convention (stdcall) on
// Windows and the plain C convention in the native build.
#include <cstdint>

#if defined(_WIN32)
#define PORT_LIBRARY_CALL __stdcall
#else
#define PORT_LIBRARY_CALL
#endif

extern "C" {
// Returns the byte read in the low 8 bits; the flasher ignores the bits above.
typedef uint16_t(PORT_LIBRARY_CALL* Inp32Proc)(uint16_t port);
// The byte to write arrives widened with zero bits.
typedef void(PORT_LIBRARY_CALL* Out32Proc)(uint16_t port, uint16_t value);
// Non-zero when the library's driver is open and port access works.
typedef int32_t(PORT_LIBRARY_CALL* IsInpOutDriverOpenProc)(void);
}
