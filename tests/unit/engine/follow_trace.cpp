/*
 * Checks recorded port traces in two ways. PortSequence collects the port events a test expects
 * and Mismatch walks a trace against them, while DecodeTransfers drives a TraceReader over a trace
 * and returns the follow-mode transfers, in the same form as the list an SpiScript builds. Both
 * treat waits alike through SkipUnsatisfiedStatusReads, so the number of polls a slow EC causes
 * does not matter. The builders return themselves, so the order of the chained calls is the order
 * expected in the trace.
 */
#include "follow_trace.h"

#include <cstdio>

#include "flasher/engine/spi_flash_ops.h"
#include "protocol/ec_channel.h"
#include "protocol/spi_nor.h"

namespace enginetest {

namespace {

// By default the status and command ports are both 0x3F4, so only the direction tells a status
// read from a command write.
bool IsStatusRead(const sim::PortEvent& e, uint16_t statusPort) { return !e.isWrite && e.port == statusPort; }

// With mask 0x02 and wantSet false, a value of 0x01 satisfies the wait and 0x03 does not.
bool Satisfies(const sim::PortEvent& e, uint8_t mask, bool wantSet) { return ((e.value & mask) != 0) == wantSet; }

// The first event at or after `next` that is not a status read still waiting for the bit.
size_t SkipUnsatisfiedStatusReads(const std::vector<sim::PortEvent>& trace, size_t next, uint16_t statusPort,
                                  uint8_t mask, bool wantSet) {
  // The satisfying read is not consumed. The loop also stops at another kind of event or at the
  // end of the trace, so the caller must check what it stopped at.
  while (next < trace.size() && IsStatusRead(trace[next], statusPort) && !Satisfies(trace[next], mask, wantSet)) {
    ++next;
  }
  return next;
}

}  // namespace

PortSequence& PortSequence::Wait(uint8_t mask, bool wantSet) {
  steps_.push_back({{false, ports_.status, 0}, true, mask, wantSet});
  return *this;
}

PortSequence& PortSequence::IE() { return Wait(EcStatusInputFull, false); }

PortSequence& PortSequence::OF() { return Wait(EcStatusOutputFull, true); }

PortSequence& PortSequence::WriteCommand(uint8_t value) { return Write(ports_.command, value); }

PortSequence& PortSequence::ReadData(uint8_t value) { return Read(ports_.data, value); }

PortSequence& PortSequence::Read(uint16_t port, uint8_t value) {
  steps_.push_back({{false, port, value}, false, 0, false});
  return *this;
}

PortSequence& PortSequence::Write(uint16_t port, uint8_t value) {
  steps_.push_back({{true, port, value}, false, 0, false});
  return *this;
}

PortSequence& PortSequence::Start() { return IE().WriteCommand(FollowCmdStart).IE(); }

PortSequence& PortSequence::SendCommand(uint8_t opcode) {
  // The two IE in the middle are separate waits, one closing the first write and one opening the
  // second, and each needs a satisfying status read of its own. The shortest match is six events:
  // four status reads and two writes.
  return IE().WriteCommand(FollowCmdSendCommand).IE().IE().WriteCommand(opcode).IE();
}

PortSequence& PortSequence::SendData(uint8_t value) {
  return IE().WriteCommand(FollowCmdSendData).IE().IE().WriteCommand(value).IE();
}

// The last IE and the OF cannot share one status read, even if its value satisfies both. The
// shortest match is five events.
PortSequence& PortSequence::ReadByte(uint8_t value) { return IE().WriteCommand(FollowCmdReadByte).IE().OF().ReadData(value); }

PortSequence& PortSequence::End() { return IE().WriteCommand(FollowCmdEnd).IE(); }

std::string PortSequence::Mismatch(const std::vector<sim::PortEvent>& trace) const {
  size_t next = 0;
  for (size_t i = 0; i < steps_.size(); ++i) {
    const Step& step = steps_[i];
    if (step.isWait) next = SkipUnsatisfiedStatusReads(trace, next, ports_.status, step.mask, step.wantSet);
    // The bit needs no second check here: a status read at which the skip stopped already has it
    // right. The bounds test comes first so that a short trace is reported instead of read past
    // its end.
    const bool matched = next < trace.size() && (step.isWait ? IsStatusRead(trace[next], ports_.status)
                                                             : trace[next] == step.event);
    if (!matched) {
      return "step " + std::to_string(i) + " not matched at event " + std::to_string(next) + " of " +
             Describe(trace);
    }
    ++next;
  }
  // A wait ends at its first satisfying read, so one more status read after a final wait is
  // reported here.
  if (next < trace.size()) return "events left over from event " + std::to_string(next) + " of " + Describe(trace);
  return "";
}

// This is not transitive: an open Read equals both Read 0x00 and Read 0x01, which differ from each
// other.
bool Transfer::operator==(const Transfer& other) const {
  // A value left open on either side matches any byte.
  return kind == other.kind && (!value || !other.value || *value == *other.value);
}

std::string Describe(const std::vector<Transfer>& transfers) {
  std::string text;
  char buffer[16];
  for (const Transfer& t : transfers) {
    // Indexed by TransferKind, so the order must follow the enum. A Command with value 0x9F prints
    // as "C9F ", a Start as "S ".
    const char* names[] = {"S", "C", "D", "R", "E"};
    text += names[static_cast<int>(t.kind)];
    if (t.value) {
      std::snprintf(buffer, sizeof buffer, "%02X", *t.value);
      text += buffer;
    }
    text += ' ';
  }
  return text;
}

std::string Describe(const std::vector<sim::PortEvent>& events) {
  std::string text;
  char buffer[32];
  for (const sim::PortEvent& e : events) {
    // A write of 0x05 to port 0x3F4 prints as "W3F4:05 ".
    std::snprintf(buffer, sizeof buffer, "%s%X:%02X ", e.isWrite ? "W" : "R", e.port, e.value);
    text += buffer;
  }
  return text;
}

namespace {

// A cursor over the trace. Each reading step returns true with the cursor past what it matched, or
// records an error and returns false, so callers can chain steps with || and stop at the first
// failure. The trace and the error string are held by reference and pointer and must outlive the
// reader.
class TraceReader {
 public:
  TraceReader(const std::vector<sim::PortEvent>& trace, ChannelPorts ports, std::string* error)
      : trace_(trace), ports_(ports), error_(error) {}

  bool AtEnd() const { return next_ >= trace_.size(); }

  bool StatusWait(uint8_t mask, bool wantSet) {
    next_ = SkipUnsatisfiedStatusReads(trace_, next_, ports_.status, mask, wantSet);
    return Expect(false, ports_.status);
  }
  bool IE() { return StatusWait(EcStatusInputFull, false); }
  bool OF() { return StatusWait(EcStatusOutputFull, true); }

  bool CommandWrite(uint8_t* value) {
    // Expect has already moved the cursor on, so the matched event is the one before next_. On
    // failure the caller's value stays as it was.
    if (!Expect(true, ports_.command)) return false;
    *value = trace_[next_ - 1].value;
    return true;
  }

  bool DataRead(uint8_t* value) {
    if (!Expect(false, ports_.data)) return false;
    *value = trace_[next_ - 1].value;
    return true;
  }

  bool Fail(const std::string& what) {
    // The first message wins, so the string must be empty on entry for a failure to be recorded.
    if (error_->empty()) *error_ = what + " at event " + std::to_string(next_);
    return false;
  }

 private:
  bool Expect(bool isWrite, uint16_t port) {
    if (AtEnd()) return Fail("trace ended");
    const sim::PortEvent& e = trace_[next_++];
    if (e.isWrite != isWrite || e.port != port) {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "expected %s %X, got %s %X", isWrite ? "write" : "read", port,
                    e.isWrite ? "write" : "read", e.port);
      return Fail(buffer);
    }
    return true;
  }

  const std::vector<sim::PortEvent>& trace_;
  ChannelPorts ports_;
  std::string* error_;
  size_t next_ = 0;
};

}  // namespace

// An empty trace gives an empty list and no error. After a failure the transfers completed before
// it are still returned, so a caller must look at the error as well as the list.
std::vector<Transfer> DecodeTransfers(const std::vector<sim::PortEvent>& trace, ChannelPorts ports,
                                      std::string* error) {
  std::vector<Transfer> transfers;
  TraceReader reader(trace, ports, error);
  while (!reader.AtEnd()) {
    uint8_t sub = 0;
    uint8_t argument = 0;
    if (!reader.IE() || !reader.CommandWrite(&sub) || !reader.IE()) break;
    // In this switch continue goes on to the next transfer, while break leaves only the switch and
    // reaches the break below it, which ends the loop.
    switch (sub) {
      case FollowCmdStart:
        transfers.push_back({TransferKind::Start, std::nullopt});
        continue;
      case FollowCmdEnd:
        transfers.push_back({TransferKind::End, std::nullopt});
        continue;
      case FollowCmdSendCommand:
      case FollowCmdSendData:
        if (!reader.IE() || !reader.CommandWrite(&argument) || !reader.IE()) break;
        // Added only once the closing wait has matched, so a transfer cut short is not listed.
        transfers.push_back({sub == FollowCmdSendCommand ? TransferKind::Command : TransferKind::Data, argument});
        continue;
      case FollowCmdReadByte:
        if (!reader.OF() || !reader.DataRead(&argument)) break;
        transfers.push_back({TransferKind::Read, argument});
        continue;
      default:
        reader.Fail("unknown follow-mode byte " + std::to_string(sub));
        break;
    }
    break;
  }
  return transfers;
}

SpiScript& SpiScript::Start() {
  transfers_.push_back({TransferKind::Start, std::nullopt});
  return *this;
}
SpiScript& SpiScript::Command(uint8_t opcode) {
  transfers_.push_back({TransferKind::Command, opcode});
  return *this;
}
SpiScript& SpiScript::Data(uint8_t value) {
  transfers_.push_back({TransferKind::Data, value});
  return *this;
}
SpiScript& SpiScript::Read(std::optional<uint8_t> value) {
  transfers_.push_back({TransferKind::Read, value});
  return *this;
}
SpiScript& SpiScript::End() {
  transfers_.push_back({TransferKind::End, std::nullopt});
  return *this;
}
// The most significant byte goes first: Address(0x01, 0x20, 0x00) expects the data bytes 01, 20,
// 00.
SpiScript& SpiScript::Address(uint8_t bank, uint8_t high, uint8_t low) { return Data(bank).Data(high).Data(low); }

SpiScript& SpiScript::Poll(bool close) {
  // The Read is left open, so any status byte matches. With close false no End is expected, and
  // the next Start follows directly.
  Start().Command(SpiOpReadStatus).Read();
  return close ? End() : *this;
}

SpiScript& SpiScript::WaitReady() { return Poll(); }

SpiScript& SpiScript::WriteEnable(bool sst) {
  // No End is expected between an opcode and the next Start. The list is ten transfers long: four
  // for the wait, two for the opcode and four for the closing poll; sst adds two.
  WaitReady().Start().Command(SpiOpWriteEnable);
  if (sst) Start().Command(SpiOpEnableStatusWrite);
  return Poll();
}

SpiScript& SpiScript::WriteDisable() { return WaitReady().Start().Command(SpiOpWriteDisable).Poll(); }

SpiScript& SpiScript::WriteStatus(uint8_t value, bool sst) {
  // The poll after the write enable stays open, so this script has sixteen transfers, or eighteen
  // with sst.
  WaitReady().Start().Command(SpiOpWriteEnable).Poll(false);
  if (sst) Start().Command(SpiOpEnableStatusWrite);
  return Start().Command(SpiOpWriteStatus).Data(value).WaitReady();
}

}  // namespace enginetest
