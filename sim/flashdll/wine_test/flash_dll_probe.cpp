// Loads flash.dll by its full path, as the launcher does, and calls both exports through
// C-convention pointers: the BIOS area of 96 bytes with 94 as its size, guarded by a
// pattern around it, and the version into an integer set to 0 first.
// Usage: flash_dll_probe DLL none | DLL BOARD MODEL VERSION
// Prints what it saw; exit code 0 when it saw what it expected.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

typedef int32_t(__cdecl* GetBiosInfoProc)(void* area, int32_t size);
typedef int32_t(__cdecl* GetEcFirmwareVersionProc)(int32_t* version);

constexpr int kAreaSize = 96;
constexpr int kGuard = 32;
constexpr uint8_t kPattern = 0xA5;

}  // namespace

int main(int argc, char** argv) {
  const bool expectNothing = argc == 3 && std::strcmp(argv[2], "none") == 0;
  if (!expectNothing && argc != 5) return 2;
  HMODULE library = LoadLibraryA(argv[1]);
  if (library == nullptr) {
    std::printf("LoadLibrary failed: %lu\n", GetLastError());
    return 1;
  }
  auto getBiosInfo =
      reinterpret_cast<GetBiosInfoProc>(reinterpret_cast<void*>(GetProcAddress(library, "W_Get_Bios_Info")));
  auto getVersion = reinterpret_cast<GetEcFirmwareVersionProc>(
      reinterpret_cast<void*>(GetProcAddress(library, "GetEcFirmwareVersion")));
  if (getBiosInfo == nullptr || getVersion == nullptr) {
    std::printf("entry point missing\n");
    return 1;
  }

  uint8_t buffer[kGuard + kAreaSize + kGuard];
  std::memset(buffer, kPattern, sizeof buffer);
  uint8_t* area = buffer + kGuard;
  getBiosInfo(area, 94);
  int32_t version = 0;
  getVersion(&version);
  std::printf("codes '%.4s' '%.4s' version %ld\n", reinterpret_cast<char*>(area + 4), reinterpret_cast<char*>(area + 8),
              static_cast<long>(version));

  uint8_t expected[sizeof buffer];
  std::memset(expected, kPattern, sizeof expected);
  int32_t expectedVersion = 0;
  if (!expectNothing) {
    std::memcpy(expected + kGuard + 4, argv[2], 4);
    std::memcpy(expected + kGuard + 8, argv[3], 4);
    expectedVersion = std::atoi(argv[4]);
  }
  for (size_t i = 0; i < sizeof buffer; ++i) {
    if (buffer[i] != expected[i]) {
      std::printf("byte %d of the area is 0x%02X, expected 0x%02X\n", static_cast<int>(i) - kGuard, buffer[i],
                  expected[i]);
      return 1;
    }
  }
  FreeLibrary(library);
  return version == expectedVersion ? 0 : 1;
}
