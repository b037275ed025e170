/*
 * Plays the host's side of the EC's flash protocol, turning flash operations into single bytes on
 * the command port. Each byte sent there first waits for the input buffer to empty, and each
 * answer is polled for in the status and then read from the data port. Command builds a whole chip
 * transaction from these steps, and the erase, program, status and read helpers are built on it.
 * They need flash mode to be on, so EnterFlashMode comes first, and erasing or programming a
 * protected chip needs Unprotect before it.
 */
#include "follow_host.h"

#include <gtest/gtest.h>

#include "protocol/ec_channel.h"
#include "protocol/kbc8042.h"

namespace simtest {
namespace {
// Bounds each wait so that a silent EC fails the test instead of hanging it. Polling passes
// simulated time only through the cost of each access; with a cost of 0 the clock stands still.
constexpr int kMaxPolls = 100000;
// A status read costs four port accesses: enough for the slowest 64 KB erase, slowed.
constexpr int kMaxStatusPolls = 1000000;
constexpr uint8_t kOutputFull = 0x01;
constexpr uint8_t kInputFull = 0x02;
}  // namespace

// The lambdas hold the notebook by reference, so it must outlive this host.
FollowHost::FollowHost(sim::Notebook& notebook, uint16_t commandPort, uint16_t dataPort)
    : FollowHost(PortIo{[&notebook](uint16_t port) { return notebook.In(port); },
                        [&notebook](uint16_t port, uint8_t value) { notebook.Out(port, value); }},
                 commandPort, dataPort) {}

// Most significant byte first, as the chip expects: 0x010203 gives 01 02 03. Bits above the 24th
// are dropped.
std::vector<uint8_t> AddressBytes(uint32_t address) {
  return {static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
}

// If the buffer never empties, the byte is not written; the failure is recorded and the caller
// carries on.
void FollowHost::SendCommandByte(uint8_t value) {
  for (int i = 0; i < kMaxPolls; ++i) {
    if ((io_.in(commandPort_) & kInputFull) == 0) {
      io_.out(commandPort_, value);
      return;
    }
  }
  ADD_FAILURE() << "input buffer never emptied before command byte " << int{value};
}

// The wait before the write keeps an earlier command from being overwritten. The one after it
// matters to EnterFlashMode, since the EC looks at whether the 8042 has taken the command, not
// whether it was written.
void FollowHost::SendKeyboardCommand(uint8_t command) {
  const auto waitInputEmpty = [this] {
    for (int i = 0; i < kMaxPolls; ++i) {
      if ((io_.in(KbcStatusPort) & KbcStatusInputFull) == 0) return true;
    }
    return false;
  };
  if (!waitInputEmpty()) ADD_FAILURE() << "the 8042's input buffer never emptied before command " << int{command};
  io_.out(KbcCommandPort, command);
  if (!waitInputEmpty()) ADD_FAILURE() << "the 8042 never took command " << int{command};
}

// Returns the first byte found in the output buffer, whatever it is, or -1 if none comes. Neither
// outcome fails the test here, so callers can check refusals.
int FollowHost::EnterFlashMode() {
  SendKeyboardCommand(KbcCmdDisableKeyboard);  // the EC grants flash mode only with the keyboard off
  SendCommandByte(EcCmdEnterFlashMode);
  for (int i = 0; i < kMaxPolls; ++i) {
    if (io_.in(commandPort_) & kOutputFull) return io_.in(dataPort_);
  }
  return -1;
}

void FollowHost::SendEnd(uint8_t endCommand) { SendCommandByte(endCommand); }

void FollowHost::Start() { SendCommandByte(0x01); }

void FollowHost::Opcode(uint8_t opcode) {
  SendCommandByte(0x02);
  SendCommandByte(opcode);
}

void FollowHost::Data(uint8_t byte) {
  SendCommandByte(0x03);
  SendCommandByte(byte);
}

uint8_t FollowHost::Read() {
  SendCommandByte(0x04);
  for (int i = 0; i < kMaxPolls; ++i) {
    if (io_.in(commandPort_) & kOutputFull) return io_.in(dataPort_);
  }
  ADD_FAILURE() << "no byte came back";
  return 0;
}

void FollowHost::End() { SendCommandByte(0x05); }

// With end false the transaction stays open, and the chip does not act on the command until a
// later Start or end command closes it.
std::vector<uint8_t> FollowHost::Command(uint8_t opcode, const std::vector<uint8_t>& out, size_t reads, bool end) {
  Start();
  Opcode(opcode);
  for (uint8_t byte : out) Data(byte);
  std::vector<uint8_t> in;
  for (size_t i = 0; i < reads; ++i) in.push_back(Read());
  if (end) End();
  return in;
}

uint8_t FollowHost::ReadStatus() { return Command(0x05, {}, 1)[0]; }

// Stays in one transaction, as the chip repeats its status for as long as it is read. Both ways
// out send End, so the next command finds the chip deselected.
bool FollowHost::WaitReady() {
  Start();
  Opcode(0x05);
  for (int i = 0; i < kMaxStatusPolls; ++i) {
    if ((Read() & 0x01) == 0) {
      End();
      return true;
    }
  }
  End();
  return false;
}

void FollowHost::WriteEnable() { Command(0x06); }

// The enable is a transaction of its own just before the write. This does not wait for the write
// to finish; Unprotect does.
void FollowHost::WriteStatus(uint8_t value, bool enableStatusWriteFirst) {
  if (enableStatusWriteFirst) Command(0x50);
  Command(0x01, {value});
}

void FollowHost::Unprotect(bool enableStatusWriteFirst) {
  WriteEnable();
  WriteStatus(0x00, enableStatusWriteFirst);
  EXPECT_TRUE(WaitReady());
}

// Write enable has to be a separate, closed transaction before the erase, and the chip drops it
// after each operation, so it is sent every time.
void FollowHost::Erase(uint8_t opcode, uint32_t address) {
  WriteEnable();
  Command(opcode, AddressBytes(address));
  EXPECT_TRUE(WaitReady());
}

// The bytes should stay within one 256-byte page: nothing splits them here, and a SPI NOR chip
// wraps to the start of the page.
void FollowHost::PageProgram(uint32_t address, const std::vector<uint8_t>& bytes) {
  WriteEnable();
  std::vector<uint8_t> out = AddressBytes(address);
  out.insert(out.end(), bytes.begin(), bytes.end());
  Command(0x02, out);
  EXPECT_TRUE(WaitReady());
}

std::vector<uint8_t> FollowHost::FastRead(uint32_t address, size_t count) {
  std::vector<uint8_t> out = AddressBytes(address);
  // The dummy byte that fast read needs between the address and the first data byte.
  out.push_back(0x00);
  return Command(0x0B, out, count);
}

}  // namespace simtest
