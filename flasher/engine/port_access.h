#pragma once
// The only way the flasher touches I/O ports: through the port I/O library, which the
// flasher carries inside itself, writes into the system directory and loads from there.
#include <cstdint>
#include <string>

#include "platform/os/module_loader.h"
#include "protocol/port_library_abi.h"

// The message written to standard output when the library cannot be used.
constexpr const char* PortLibraryFailureText = "Please Check Administrator or InpOut32.DLL !";
// Exit code when the library cannot be used, that of a failed flash: 0 would read as a
// successful one.
constexpr int PortLibraryFailureExitCode = 1;

struct PortAccessState {
  os::ModuleHandle Module = nullptr;
  Out32Proc Out32 = nullptr;
  Inp32Proc Inp32 = nullptr;
  IsInpOutDriverOpenProc IsInpOutDriverOpen = nullptr;
  // Looked up for completeness, never called.
  void* IsXP64Bit = nullptr;
  void* DlPortWritePortUlong = nullptr;
  void* DlPortReadPortUlong = nullptr;
  // Set once the library reports its driver open; nothing clears it.
  bool PortDriverOpen = false;
  // The exit code when the library cannot be used; a mode that tells its outcomes apart
  // names its own.
  int FailureExitCode = PortLibraryFailureExitCode;
};
extern PortAccessState gPortAccess;


// Full path of the library file in the system directory.
std::string PortLibraryPath();

// Writes the carried library to PortLibraryPath(), replacing any other file there, through a
// temporary file in the same folder renamed over it (platform/os/file_write.h); a file that
// already holds the same bytes is not written at all. Throws std::runtime_error naming the
// file and the reason ("Cannot create file" when the temporary file cannot be made, "Cannot
// write file" for a write, flush or rename that fails) when it cannot be written; the old
// file then stays as it was.
void InstallPortLibrary();

// Loads the library from PortLibraryPath() (never by bare name: a library planted beside
// the program must not run with administrator rights), binds its entry points and tests
// its driver. On any failure writes PortLibraryFailureText and ends the process through
// the orderly exit with gPortAccess.FailureExitCode; returns true otherwise.
bool OpenPortLibrary();

// Unloads the library; the port operations then read 0xFF and write nothing.
void ClosePortLibrary();

// Reads 0xFF and writes nothing while no library is bound.
uint8_t PortRead8(uint16_t port);
void PortWrite8(uint16_t port, uint8_t value);

// Binds the three entry points directly, the way native tests attach an in-process
// simulator through the same C ABI the library exports; marks the driver open.
void AttachPortEntryPoints(Inp32Proc inp32, Out32Proc out32, IsInpOutDriverOpenProc isOpen);
