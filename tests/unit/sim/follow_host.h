#pragma once
// Drives a simulated notebook the way a host drives the EC's flash handler: straight
// through Notebook::In and Out, or through a port library's entry points. Every wait is
// bounded: a hang is a test failure.
#include <cstdint>
#include <functional>
#include <vector>

#include "sim/notebook.h"

namespace simtest {

struct PortIo {
  std::function<uint8_t(uint16_t)> in;
  std::function<void(uint16_t, uint8_t)> out;
};

class FollowHost {
 public:
  explicit FollowHost(sim::Notebook& notebook, uint16_t commandPort = 0x3F4, uint16_t dataPort = 0x3F0);
  FollowHost(PortIo io, uint16_t commandPort = 0x3F4, uint16_t dataPort = 0x3F0)
      : io_(std::move(io)), commandPort_(commandPort), dataPort_(dataPort) {}

  // Turns the keyboard off, writes 0xDC and returns the answer once output-buffer-full
  // shows (-1: none came).
  int EnterFlashMode();
  void SendEnd(uint8_t endCommand);
  // Any byte to the command port, once the input buffer is empty.
  void SendCommandByte(uint8_t value);
  // A command to the 8042, once its input buffer is empty; returns once it took it.
  void SendKeyboardCommand(uint8_t command);

  // The follow-mode transfers.
  void Start();
  void Opcode(uint8_t opcode);
  void Data(uint8_t byte);
  uint8_t Read();
  void End();

  // Start, the opcode, the bytes out, then `reads` bytes in; leaves chip select low
  // (open) unless `end` is set, as the flasher often does.
  std::vector<uint8_t> Command(uint8_t opcode, const std::vector<uint8_t>& out = {}, size_t reads = 0,
                               bool end = true);
  uint8_t ReadStatus();
  // Polls the busy bit until clear; false when it never clears within the bound.
  bool WaitReady();
  void WriteEnable();
  // Writes the status register with 0x50 first, as SST parts need it.
  void WriteStatus(uint8_t value, bool enableStatusWriteFirst);
  // Write enable and status 0x00, waiting for both.
  void Unprotect(bool enableStatusWriteFirst);

  // The sequences as flashed: write enable, the command with a 24-bit address and data,
  // then the wait for the chip.
  void Erase(uint8_t opcode, uint32_t address);
  void PageProgram(uint32_t address, const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> FastRead(uint32_t address, size_t count);

 private:
  PortIo io_;
  uint16_t commandPort_;
  uint16_t dataPort_;
};

std::vector<uint8_t> AddressBytes(uint32_t address);

}  // namespace simtest
