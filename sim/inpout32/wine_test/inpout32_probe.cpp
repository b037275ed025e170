// Loads inpout32.dll by its full path, as the flasher does, and drives the simulated
// notebook through it. "open": handshake, then a byte programmed and flash mode ended,
// then a second byte programmed and the library unloaded without an end command.
// "closed": the driver must report not open and the ports must float.
// Prints what it saw; exit code 0 when it saw what it expected.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "protocol/ec_channel.h"
#include "protocol/kbc8042.h"
#include "protocol/port_library_abi.h"
#include "protocol/spi_nor.h"
#include "sim/notebook.h"

namespace {

Inp32Proc gInp32;
Out32Proc gOut32;

bool Command(uint8_t value) {
  for (int i = 0; i < 100000; ++i) {
    if ((gInp32(sim::kDefaultEcCommandPort) & EcStatusInputFull) == 0) {
      gOut32(sim::kDefaultEcCommandPort, value);
      return true;
    }
  }
  return false;
}

bool KeyboardInputEmpty() {
  for (int i = 0; i < 100000; ++i) {
    if ((gInp32(KbcStatusPort) & KbcStatusInputFull) == 0) return true;
  }
  return false;
}

// Returns once the 8042 has taken the command: it acts on it only then.
bool KeyboardCommand(uint8_t value) {
  if (!KeyboardInputEmpty()) return false;
  gOut32(KbcCommandPort, value);
  return KeyboardInputEmpty();
}

int ReadAnswer() {
  for (int i = 0; i < 100000; ++i) {
    if (gInp32(sim::kDefaultEcCommandPort) & EcStatusOutputFull) return gInp32(sim::kDefaultEcDataPort) & 0xFF;
  }
  return -1;
}

void Spi(std::initializer_list<uint8_t> opcodeAndBytes, bool end = true) {
  Command(FollowCmdStart);
  bool first = true;
  for (uint8_t b : opcodeAndBytes) {
    Command(first ? FollowCmdSendCommand : FollowCmdSendData);
    Command(b);
    first = false;
  }
  if (end) Command(FollowCmdEnd);
}

bool WaitReady() {
  Spi({SpiOpReadStatus}, false);
  for (int i = 0; i < 1000000; ++i) {
    Command(FollowCmdReadByte);
    if ((ReadAnswer() & SpiStatusBusy) == 0) {
      Command(FollowCmdEnd);
      return true;
    }
  }
  return false;
}

bool ProgramByte(uint8_t high, uint8_t value) {
  Spi({SpiOpWriteEnable});
  Spi({SpiOpWriteStatus, 0x00});
  if (!WaitReady()) return false;
  Spi({SpiOpWriteEnable});
  Spi({SpiOpPageProgram, 0x00, high, 0x00, value});
  return WaitReady();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const bool expectOpen = std::strcmp(argv[2], "open") == 0;
  HMODULE library = LoadLibraryA(argv[1]);
  if (library == nullptr) {
    std::printf("LoadLibrary failed: %lu\n", GetLastError());
    return 1;
  }
  gInp32 = reinterpret_cast<Inp32Proc>(reinterpret_cast<void*>(GetProcAddress(library, "Inp32")));
  gOut32 = reinterpret_cast<Out32Proc>(reinterpret_cast<void*>(GetProcAddress(library, "Out32")));
  auto isOpen = reinterpret_cast<IsInpOutDriverOpenProc>(reinterpret_cast<void*>(GetProcAddress(library, "IsInpOutDriverOpen")));
  if (!gInp32 || !gOut32 || !isOpen) {
    std::printf("entry point missing\n");
    return 1;
  }
  const int open = isOpen();
  std::printf("driver open %d\n", open);
  if (!expectOpen) {
    gOut32(sim::kDefaultEcCommandPort, EcCmdEnterFlashMode);
    const int status = gInp32(sim::kDefaultEcCommandPort);
    std::printf("status 0x%02X\n", status);
    return open == 0 && status == 0xFF ? 0 : 1;
  }
  if (open != 1) return 1;

  // The EC grants flash mode only with the keyboard off.
  if (!KeyboardCommand(KbcCmdDisableKeyboard)) {
    std::printf("the 8042 never took 0xAD\n");
    return 1;
  }
  Command(EcCmdEnterFlashMode);
  const int ack = ReadAnswer();
  std::printf("ack 0x%02X\n", ack);
  if (ack != FlashModeAck || !ProgramByte(0x01, 0xA5)) return 1;
  Command(sim::NotebookConfig{}.flashEndCommand);

  Command(EcCmdEnterFlashMode);
  if (ReadAnswer() != FlashModeAck || !ProgramByte(0x02, 0x5A)) return 1;
  FreeLibrary(library);
  std::printf("programmed\n");
  return 0;
}
