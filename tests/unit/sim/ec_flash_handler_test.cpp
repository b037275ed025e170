// The EC channel: follow mode, the end commands, the port map, the trace and the counters.
// The engine's tests take the flash-mode handshake through every way the EC can answer.
#include <gtest/gtest.h>

#include <string>

#include "notebook_fixture.h"
#include "platform/os/clock.h"
#include "protocol/ec_channel.h"
#include "protocol/kbc8042.h"

namespace simtest {
namespace {

// Every test here addresses the EC at its default ports, except the one that moves them and then
// uses these two as unmapped ports.
constexpr uint16_t kCommand = sim::kDefaultEcCommandPort;
constexpr uint16_t kData = sim::kDefaultEcDataPort;

class EcFlashHandlerTest : public NotebookTest {};

// The EC firmware cannot serve the keyboard and relay SPI at once: it grants flash mode
// only between the 8042's taking 0xAD and its taking 0xAE, and refuses with no answer at
// all otherwise.
TEST_F(EcFlashHandlerTest, FlashModeOnlyWhileTheKeyboardIsOff) {
  struct KeyboardCase {
    const char* what;
    std::vector<uint8_t> kbcCommands;
    bool waitUntilTaken;
    bool granted;
  };
  const KeyboardCase cases[] = {
      {"keyboard never turned off", {}, true, false},
      {"keyboard off", {KbcCmdDisableKeyboard}, true, true},
      {"keyboard off and on again", {KbcCmdDisableKeyboard, KbcCmdEnableKeyboard}, true, false},
      {"0xAD written, the 8042 has not yet taken it", {KbcCmdDisableKeyboard}, false, false},
  };
  for (const KeyboardCase& c : cases) {
    SCOPED_TRACE(c.what);
    // False as the second argument leaves the EC in normal mode, so the case itself sends the
    // entry command.
    Boot({}, false);
    for (uint8_t command : c.kbcCommands) {
      // SendKeyboardCommand polls until the 8042 has taken the byte, while a bare Out returns with
      // it still in the input buffer. That is all that separates the second case, which is
      // granted, from the last, which is refused.
      if (c.waitUntilTaken) {
        host().SendKeyboardCommand(command);
      } else {
        notebook().Out(KbcCommandPort, command);
      }
    }
    host().SendCommandByte(EcCmdEnterFlashMode);
    // A refusal brings no answer to wait for, so a fixed run of status reads gives one the time to
    // appear before its absence is checked.
    for (int i = 0; i < 1000; ++i) notebook().In(kCommand);
    EXPECT_EQ(notebook().In(kCommand), c.granted ? EcStatusOutputFull : 0x00);
    EXPECT_EQ(notebook().InFlashMode(), c.granted);
    // ASSERT, because a refused case indexes the first violation below, which would be out of
    // range on an empty list.
    ASSERT_EQ(notebook().Violations().size(), c.granted ? 0u : 1u);
    if (!c.granted) {
      EXPECT_NE(notebook().Violations()[0].find("keyboard interface is on"), std::string::npos);
    }
  }
}

TEST_F(EcFlashHandlerTest, LateAnswerAppearsAfterItsDelay) {
  sim::NotebookConfig config;
  // With free accesses only AdvanceVirtualClockUs moves time, so the checks can stand one
  // microsecond either side of the moment the answer is due.
  config.accessCostUs = 0;
  config.faults.ackDelayUs = 400000;
  Boot(config, false);
  notebook().Out(KbcCommandPort, KbcCmdDisableKeyboard);
  os::AdvanceVirtualClockUs(config.kbcTakeDelayUs);  // accesses take no time here: wait for the 8042
  notebook().Out(kCommand, EcCmdEnterFlashMode);
  // The answer is due at the sum of the take delay, the answer delay and the 400000 us fault after
  // the write; this stops 1 us short of it.
  os::AdvanceVirtualClockUs(config.ecTakeDelayUs + config.ecAnswerDelayUs + config.faults.ackDelayUs - 1);
  EXPECT_EQ(notebook().In(kCommand), 0x00) << "taken, nothing answered yet";
  os::AdvanceVirtualClockUs(1);
  EXPECT_EQ(notebook().In(kCommand), EcStatusOutputFull);
  EXPECT_EQ(notebook().In(kData), FlashModeAck);
}

TEST_F(EcFlashHandlerTest, ArgumentsOfSendCommandAndSendDataAreNeverSubCommands) {
  Boot();
  // 0x05 as the opcode is a status read, not the end of the transaction.
  host().Start();
  host().Opcode(0x05);
  // Had 0x05 closed the transaction, this read would have none open and would be recorded. 0x0C
  // has bits 0 and 1 clear: not busy, not write enabled.
  EXPECT_EQ(host().Read(), 0x0C);
  // 0x01..0x05 as address and dummy bytes of a read.
  notebook().Flash()[0x010203] = 0x77;
  notebook().Flash()[0x010204] = 0x78;
  // Fast read takes three address bytes and a dummy: 01 02 03 select 0x010203 and 04 is skipped,
  // so the two reads return the bytes at 0x010203 and 0x010204.
  EXPECT_EQ(host().Command(0x0B, {0x01, 0x02, 0x03, 0x04}, 2), std::vector<uint8_t>({0x77, 0x78}));
  EXPECT_TRUE(notebook().Violations().empty());
}

TEST_F(EcFlashHandlerTest, StartEndsTheOpenTransactionSoTheChipActs) {
  Boot();
  host().Start();
  host().Opcode(0x06);
  // No End comes before this Start. A write enable acts when its transaction closes, so the latch,
  // bit 1 of the status, is set only if Start closes the open one first.
  host().Start();
  host().Opcode(0x05);
  EXPECT_EQ(host().Read() & 0x02, 0x02);
}

// Only the end command the EC firmware knows leaves flash mode; the other tool's end
// command is just an unknown byte to it.
TEST_F(EcFlashHandlerTest, OnlyTheConfiguredEndCommandLeavesFlashMode) {
  struct EndCase {
    uint8_t configured;
    uint8_t sent;
    bool leaves;
  };
  for (const EndCase c : {EndCase{0xFE, 0xFE, true}, EndCase{0xFC, 0xFC, true}, EndCase{0xA5, 0xA5, true},
                          EndCase{0xFE, 0xFC, false}, EndCase{0xFC, 0xFE, false}}) {
    // The sum promotes nothing to text by itself: to_string prints the byte as a number, so 0xFE
    // and 0xFC show as "254 sent 252".
    SCOPED_TRACE(std::to_string(c.configured) + " sent " + std::to_string(c.sent));
    sim::NotebookConfig config;
    config.flashEndCommand = c.configured;
    Boot(config);
    int exits = 0;
    notebook().SetFlashModeExitHandler([&] { ++exits; });
    host().Start();
    // The write enable is left without an End on purpose: only a flash-mode end command that also
    // closes the transaction can make it act, which the status read further down checks.
    host().Opcode(0x06);
    host().SendEnd(c.sent);
    EXPECT_EQ(notebook().InFlashMode(), !c.leaves);
    EXPECT_EQ(exits, c.leaves ? 1 : 0);
    if (c.leaves) {
      // Flash mode has to be entered again, because ReadStatus speaks the follow commands, which
      // the EC understands only there.
      EXPECT_EQ(host().EnterFlashMode(), FlashModeAck);
      EXPECT_EQ(host().ReadStatus() & 0x02, 0x02) << "the write enable acted at the end command";
      EXPECT_TRUE(notebook().Violations().empty());
    } else {
      ASSERT_EQ(notebook().Violations().size(), 1u);
      EXPECT_NE(notebook().Violations()[0].find("flash mode stays on"), std::string::npos);
    }
  }
}

TEST_F(EcFlashHandlerTest, UnexpectedBytesAreRecorded) {
  struct UnexpectedCase {
    const char* what;
    bool flashMode;
    uint16_t port;
    std::vector<uint8_t> bytes;
    const char* violation;
  };
  // Each case must leave exactly one violation. In the last two, 0x03 announces a data byte before
  // any Start, and 0x01, 0x05 open and close a transaction so that the read 0x04 comes too late.
  const UnexpectedCase cases[] = {
      {"unknown command in normal mode", false, kCommand, {0x55}, "unknown command 0x55"},
      {"end command in normal mode", false, kCommand, {0xFC}, "unknown command 0xFC"},
      {"unknown flash-mode command", true, kCommand, {0x77}, "unknown flash-mode command 0x77"},
      {"data port written in flash mode", true, kData, {0x12}, "data byte 0x12 in flash mode"},
      {"byte shifted with no transaction", true, kCommand, {0x03, 0x9F}, "no open transaction"},
      {"byte read with no transaction", true, kCommand, {0x01, 0x05, 0x04}, "no open transaction"},
  };
  for (const UnexpectedCase& c : cases) {
    SCOPED_TRACE(c.what);
    Boot({}, c.flashMode);
    for (uint8_t byte : c.bytes) {
      // SendCommandByte waits until the EC has taken the previous byte. Bare writes in a row would
      // add a violation for writing over a full input buffer and break the count of one.
      if (c.port == kCommand) {
        host().SendCommandByte(byte);
      } else {
        notebook().Out(c.port, byte);
      }
    }
    ASSERT_EQ(notebook().Violations().size(), 1u);
    EXPECT_NE(notebook().Violations()[0].find(c.violation), std::string::npos) << notebook().Violations()[0];
  }
}

TEST_F(EcFlashHandlerTest, EcPortsCanBeMovedAndUnmappedPortsReadFF) {
  sim::NotebookConfig config;
  config.ecCommandPort = 0x66;
  config.ecDataPort = 0x62;
  Boot(config);
  EXPECT_TRUE(notebook().InFlashMode());
  // With the EC at 0x66 and 0x62 its default ports are as unmapped as 0x80 and 0xFFFF: a write has
  // no effect, a read gives 0xFF, and neither is a violation.
  for (uint16_t port : {sim::kDefaultEcCommandPort, sim::kDefaultEcDataPort, uint16_t{0x80}, uint16_t{0xFFFF}}) {
    notebook().Out(port, 0x05);
    EXPECT_EQ(notebook().In(port), 0xFF) << port;
  }
  EXPECT_TRUE(notebook().Violations().empty());
}

TEST_F(EcFlashHandlerTest, TraceAndCountersRecordEveryAccess) {
  Boot({}, false);
  notebook().EnableTrace(true);
  notebook().Out(kCommand, EcCmdReadEcSpace);
  notebook().In(kCommand);
  notebook().In(kData);
  notebook().In(0x80);
  // Events are in access order, with true for a write. The status read follows the write at once,
  // so the EC has not taken the command and input-buffer-full is still set; the data port has no
  // answer yet and reads 0x00.
  const std::vector<sim::PortEvent> expected = {
      {true, kCommand, EcCmdReadEcSpace},
      {false, kCommand, EcStatusInputFull},
      {false, kData, 0x00},
      {false, 0x80, 0xFF},
  };
  EXPECT_EQ(notebook().Trace(), expected);
  EXPECT_EQ(notebook().CountersFor(kCommand).reads, 1u);
  EXPECT_EQ(notebook().CountersFor(kCommand).writes, 1u);
  EXPECT_EQ(notebook().CountersFor(0x80).reads, 1u);
  // The three reads are one each on the command port, the data port and 0x80: unmapped ports count
  // too.
  EXPECT_EQ(notebook().Totals().reads, 3u);
  EXPECT_EQ(notebook().Totals().writes, 1u);

  notebook().ClearTrace();
  notebook().EnableTrace(false);
  // Counting does not depend on the trace: the next read is counted from zero while the trace
  // stays empty.
  notebook().ResetCounters();
  notebook().In(kCommand);
  EXPECT_TRUE(notebook().Trace().empty());
  EXPECT_EQ(notebook().CountersFor(kCommand).reads, 1u);
  EXPECT_EQ(notebook().CountersFor(kCommand).writes, 0u);
  EXPECT_EQ(notebook().Totals().reads, 1u);
}

TEST_F(EcFlashHandlerTest, EveryAccessTakesTheConfiguredSimulatedTime) {
  sim::NotebookConfig config;
  config.accessCostUs = 3;
  Boot(config, false);
  // Only the difference is compared, so time spent during Boot does not matter. One read and one
  // write at 3 us each make 6, although 0x80 is unmapped.
  const uint64_t start = os::VirtualClockUs();
  notebook().In(kCommand);
  notebook().Out(0x80, 0);
  EXPECT_EQ(os::VirtualClockUs() - start, 6u);
}

}  // namespace
}  // namespace simtest
