#pragma once
// Reading a port trace as follow-mode transfers, and writing down the transfers and the
// port sequences a test expects.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/notebook.h"

namespace enginetest {

struct ChannelPorts {
  uint16_t status = 0x3F4;
  uint16_t command = 0x3F4;
  uint16_t data = 0x3F0;
};

// The port events a test expects, built step by step. IE and OF are waits: any number of
// status reads with the bit not yet right, then one with input-buffer-full clear (IE) or
// output-buffer-full set (OF); a slow EC makes them loop. Every other event, and so every
// byte written or read, must be exactly as given.
class PortSequence {
 public:
  explicit PortSequence(ChannelPorts ports = {}) : ports_(ports) {}
  PortSequence& IE();
  PortSequence& OF();
  PortSequence& WriteCommand(uint8_t value);
  PortSequence& ReadData(uint8_t value);
  PortSequence& Read(uint16_t port, uint8_t value);
  PortSequence& Write(uint16_t port, uint8_t value);
  // The follow-mode transfers in their documented port sequences.
  PortSequence& Start();
  PortSequence& SendCommand(uint8_t opcode);
  PortSequence& SendData(uint8_t value);
  PortSequence& ReadByte(uint8_t value);
  PortSequence& End();

  // Empty when the trace is this sequence, otherwise where the two part.
  std::string Mismatch(const std::vector<sim::PortEvent>& trace) const;

 private:
  struct Step {
    sim::PortEvent event;  // a wait: the status port, the value unused
    bool isWait;
    uint8_t mask;
    bool wantSet;
  };
  PortSequence& Wait(uint8_t mask, bool wantSet);

  ChannelPorts ports_;
  std::vector<Step> steps_;
};

enum class TransferKind { Start, Command, Data, Read, End };

struct Transfer {
  TransferKind kind;
  std::optional<uint8_t> value;  // a Read without value matches any byte
  bool operator==(const Transfer& other) const;
};
std::string Describe(const std::vector<Transfer>& transfers);

// Splits a trace into transfers; every transfer must have its documented port sequence,
// each wait as PortSequence takes it, otherwise `error` tells where it broke.
std::vector<Transfer> DecodeTransfers(const std::vector<sim::PortEvent>& trace, ChannelPorts ports,
                                      std::string* error);

// The transfers a test expects, with the SPI building blocks.
class SpiScript {
 public:
  SpiScript& Start();
  SpiScript& Command(uint8_t opcode);
  SpiScript& Data(uint8_t value);
  SpiScript& Read(std::optional<uint8_t> value = std::nullopt);
  SpiScript& End();
  SpiScript& Address(uint8_t bank, uint8_t high, uint8_t low);
  // One status poll that is satisfied by its first read.
  SpiScript& Poll(bool close = true);
  SpiScript& WaitReady();
  SpiScript& WriteEnable(bool sst = false);
  SpiScript& WriteDisable();
  SpiScript& WriteStatus(uint8_t value, bool sst = false);
  const std::vector<Transfer>& Transfers() const { return transfers_; }

 private:
  std::vector<Transfer> transfers_;
};

std::string Describe(const std::vector<sim::PortEvent>& events);

}  // namespace enginetest
