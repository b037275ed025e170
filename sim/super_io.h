#pragma once
// The Super I/O chip as the flasher reaches it. Its configuration space sits behind an
// index/data port pair and opens only to the four-byte entry key written to the index
// port; outside configuration mode the data port reads 0xFF and takes nothing. Inside, the
// chip ID, the logical device select and one modelled device: the battery-backed RAM
// (BRAM), whose two banks answer at their own index/data port pairs while it is active.
#include <cstdint>

#include "sim/notebook.h"
#include "sim/violation_log.h"

namespace sim {

class SuperIo {
 public:
  SuperIo(const SuperIoConfig& config, ViolationLog* log);

  // True for the ports it answers on now: none without a Super I/O, the BRAM ports only
  // while the BRAM is active.
  bool Decodes(uint16_t port) const;
  // For ports it decodes.
  uint8_t Read(uint16_t port);
  void Write(uint16_t port, uint8_t value);

  ByteSpace& Bram(int bank) { return banks_[bank].bytes; }

 private:
  struct BramBank {
    uint16_t base;  // index port; the data port is base + 1
    ByteSpace bytes;
    uint8_t index = 0;
  };

  void WriteIndex(uint8_t value);
  uint8_t ReadRegister();
  void WriteRegister(uint8_t value);
  // The BRAM bank whose index or data port this is, or -1.
  int BankAt(uint16_t port) const;
  // The bank whose base registers these are (0x60/0x61, 0x62/0x63) while the BRAM is the
  // selected device, or nullptr.
  const BramBank* BankOfBaseRegister() const;

  const bool present_;
  const uint16_t indexPort_;
  const uint16_t chipId_;
  const uint8_t keyLastByte_;
  ViolationLog& log_;

  int keyBytesMatched_ = 0;
  bool configMode_ = false;
  uint8_t register_ = 0;
  uint8_t logicalDevice_ = 0;
  bool bramActive_ = false;
  BramBank banks_[2];
};

}  // namespace sim
