/*
 * Binds the port I/O library at run time and sends port reads and writes through the function
 * addresses held in gPortAccess. InstallPortLibrary puts the file at the path OpenPortLibrary
 * loads from, so it goes first. PortRead8 and PortWrite8 test only their own bound address, not
 * PortDriverOpen. A failed install is thrown to the caller, whereas a failed load, lookup or
 * driver test prints a message and ends the process.
 */
#include "flasher/engine/port_access.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "flasher/engine/port_library_image.h"
#include "platform/os/file_write.h"
#include "platform/os/process_exit.h"
#include "platform/os/system_directory.h"

PortAccessState gPortAccess;

namespace {

#ifdef _WIN32
constexpr const char* kLibraryFileName = "\\inpout32.dll";
#else
constexpr const char* kLibraryFileName = "/inpout32.dll";
#endif

[[noreturn]] void FailPortLibrary() {
  std::fputs(PortLibraryFailureText, stdout);
  os::OrderlyExit(gPortAccess.FailureExitCode);
}

template <typename Proc>
Proc Lookup(const char* name) {
  return reinterpret_cast<Proc>(os::FindSymbol(gPortAccess.Module, name));
}

// True when the file can be read and holds exactly these bytes.
bool FileHolds(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  // One byte more than wanted, so that a longer file gives itself away: against 100 expected
  // bytes, a 101-byte file reads 101 and the size test fails.
  std::vector<uint8_t> held(bytes.size() + 1);
  const size_t read = std::fread(held.data(), 1, held.size(), file);
  std::fclose(file);
  return read == bytes.size() && std::equal(bytes.begin(), bytes.end(), held.begin());
}

}  // namespace

std::string PortLibraryPath() { return os::SystemDirectory() + kLibraryFileName; }

void InstallPortLibrary() {
  std::vector<uint8_t> bytes;
  const std::string path = PortLibraryPath();
  if (!LoadCarriedPortLibrary(&bytes)) {
    throw std::runtime_error("Cannot create file \"" + path + "\". The program carries no port library");
  }
  // A file that holds these bytes already is left alone: nothing is written.
  if (FileHolds(path, bytes)) return;
  os::FileWriteFailure failure;
  if (!os::ReplaceFileContents(path, std::string(bytes.begin(), bytes.end()), &failure)) {
    const char* what = failure.step == os::FileWriteStep::Create ? "Cannot create file" : "Cannot write file";
    throw std::runtime_error(std::string(what) + " \"" + path + "\". " + failure.reason);
  }
}

bool OpenPortLibrary() {
  gPortAccess.Module = os::LoadModule(PortLibraryPath());
  if (gPortAccess.Module == nullptr) FailPortLibrary();

  gPortAccess.Out32 = Lookup<Out32Proc>("Out32");
  gPortAccess.Inp32 = Lookup<Inp32Proc>("Inp32");
  gPortAccess.IsInpOutDriverOpen = Lookup<IsInpOutDriverOpenProc>("IsInpOutDriverOpen");
  gPortAccess.IsXP64Bit = os::FindSymbol(gPortAccess.Module, "IsXP64Bit");
  gPortAccess.DlPortWritePortUlong = os::FindSymbol(gPortAccess.Module, "DlPortWritePortUlong");
  gPortAccess.DlPortReadPortUlong = os::FindSymbol(gPortAccess.Module, "DlPortReadPortUlong");

  // A library without one of the three entry points is as unusable as one that does
  // not load; the missing one must never be called.
  if (gPortAccess.Out32 == nullptr || gPortAccess.Inp32 == nullptr || gPortAccess.IsInpOutDriverOpen == nullptr) {
    // The exit below still runs code; with both addresses cleared, a port access on the way out
    // does nothing instead of calling through a partly bound library.
    gPortAccess.Out32 = nullptr;
    gPortAccess.Inp32 = nullptr;
    FailPortLibrary();
  }
  // Asked only after the null check above, since this calls through the looked-up address.
  if (gPortAccess.IsInpOutDriverOpen() == 0) FailPortLibrary();
  gPortAccess.PortDriverOpen = true;
  return true;
}

void ClosePortLibrary() {
  // Module is null after an earlier close or after AttachPortEntryPoints, and then there is
  // nothing to unload.
  if (gPortAccess.Module != nullptr) os::UnloadModule(gPortAccess.Module);
  // The code behind the bound addresses is gone: later port access must not reach it.
  gPortAccess.Module = nullptr;
  gPortAccess.Out32 = nullptr;
  gPortAccess.Inp32 = nullptr;
  gPortAccess.IsInpOutDriverOpen = nullptr;
}

uint8_t PortRead8(uint16_t port) {
  // 0xFF shows every status bit as set, so without a library a wait for a clear bit runs to its
  // limit.
  if (gPortAccess.Inp32 == nullptr) return 0xFF;
  return static_cast<uint8_t>(gPortAccess.Inp32(port) & 0xFF);
}

void PortWrite8(uint16_t port, uint8_t value) {
  if (gPortAccess.Out32 == nullptr) return;
  gPortAccess.Out32(port, value);
}

void AttachPortEntryPoints(Inp32Proc inp32, Out32Proc out32, IsInpOutDriverOpenProc isOpen) {
  // Resets FailureExitCode to its default too, so a mode's own code has to be set after this call.
  gPortAccess = PortAccessState{};
  gPortAccess.Inp32 = inp32;
  gPortAccess.Out32 = out32;
  gPortAccess.IsInpOutDriverOpen = isOpen;
  // Takes the answer of isOpen, which is called at once and so must not be null.
  gPortAccess.PortDriverOpen = isOpen() != 0;
}
