#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.h"
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/keyboard_gate.h"
#include "flasher/engine/port_access.h"
#include "flasher/engine/run_failure.h"
#include "flasher/engine/timed_status_poll.h"
#include "platform/os/clock.h"
#include "protocol/ec_channel.h"
#include "protocol/kbc8042.h"

namespace enginetest {
namespace {

using EcChannelTest = EngineTest;

struct TransferCase {
  const char* name;
  std::function<void()> run;
  PortSequence expected;
};

TEST_F(EcChannelTest, FollowTransfersHaveTheirExactPortSequences) {
  Boot();
  const TransferCase cases[] = {
      {"start", [] { FollowStart(); }, PortSequence().Start()},
      {"opcode", [] { FollowSendCommand(0x06); }, PortSequence().SendCommand(0x06)},
      {"opcode that is also a sub-command", [] { FollowSendCommand(FollowCmdEnd); },
       PortSequence().SendCommand(0x05)},
      {"data", [] { FollowSendData(0xA5); }, PortSequence().SendData(0xA5)},
      {"end", [] { FollowEnd(); }, PortSequence().End()},
  };
  EnterFlashModeQuietly();
  for (const TransferCase& c : cases) {
    c.run();
    EXPECT_EQ(c.expected.Mismatch(TakeTrace()), "") << c.name;
  }
}

// The flash's answer comes through the data port once the EC shows it. A slow EC makes the
// waits loop: each port access takes 1 us, so the status reads after the write last as long
// as the EC takes to take the byte and answer.
TEST_F(EcChannelTest, ReadByteFetchesTheFlashAnswerOnceTheSlowEcShowsIt) {
  struct DelayCase {
    uint32_t takeUs;
    uint32_t answerUs;
    size_t statusReads;
  };
  for (const DelayCase c : {DelayCase{0, 0, 3}, DelayCase{3, 3, 7}, DelayCase{40, 150, 191}}) {
    SCOPED_TRACE(std::to_string(c.takeUs) + "/" + std::to_string(c.answerUs));
    sim::NotebookConfig config;
    config.ecTakeDelayUs = c.takeUs;
    config.ecAnswerDelayUs = c.answerUs;
    Boot(config);
    EnterFlashModeQuietly();
    FollowStart();
    FollowSendCommand(0x9F);
    TakeTrace();
    const uint8_t maker = FollowReadByte();
    EXPECT_NE(maker, 0xFF);
    const std::vector<sim::PortEvent> trace = TakeTrace();
    EXPECT_EQ(PortSequence().ReadByte(maker).Mismatch(trace), "");
    EXPECT_EQ(trace.size() - 2, c.statusReads) << "all but the command write and the data read";
    EXPECT_TRUE(Notebook().Violations().empty());
  }
}

TEST_F(EcChannelTest, ByteChannelOperationsHaveTheirExactPortSequences) {
  Boot();
  EcSendCommand(0x80);
  EcSendData(0x12);
  EXPECT_EQ(PortSequence().IE().WriteCommand(0x80).IE().IE().Write(0x3F0, 0x12).IE().Mismatch(TakeTrace()), "");
}

TEST_F(EcChannelTest, AcceptedHandshakeHasItsExactPortSequence) {
  Boot();
  TurnKeyboardOff();
  uint8_t answer = 0;
  EXPECT_TRUE(EnterFlashMode(&answer));
  EXPECT_EQ(answer, FlashModeAck);
  EXPECT_EQ(PortRead8(DefaultStatusPort), 0x00) << "reading the answer empties the output buffer";
  EXPECT_EQ(PortSequence()
                .IE()
                .WriteCommand(EcCmdEnterFlashMode)
                .IE()
                .OF()
                .ReadData(FlashModeAck)
                .IE()
                .Mismatch(TakeTrace()),
            "");
}

// What the handshake makes of each way an EC can answer 0xDC, and what the EC is left in.
TEST_F(EcChannelTest, HandshakeOutcomes) {
  struct Case {
    const char* name;
    sim::Faults faults;
    bool accepted;
    uint8_t answer;
    bool ecInFlashMode;
    uint64_t minUs;
    uint64_t maxUs;
  };
  sim::Faults otherByte;
  otherByte.ackOverride = 0x5A;
  sim::Faults noEc;
  noEc.noEc = true;
  sim::Faults late;
  late.ackDelayUs = 400000;
  sim::Faults justInTime;
  justInTime.ackDelayUs = 290000;
  sim::Faults staleByte;
  staleByte.staleOutputByte = 0x55;
  const Case cases[] = {
      {"acknowledged", {}, true, FlashModeAck, true, 0, 1000},
      {"another byte", otherByte, false, 0x5A, false, 0, 1000},
      // Two 0.3 s input waits, then the output-full bit of the floating port reads set at
      // once; the millisecond tick rounds each wait down.
      {"no EC", noEc, false, 0xFF, false, 599000, 603000},
      // The data port holds nothing yet when the limit passes; the EC took the request.
      {"answer later than the limit", late, false, 0x00, true, 299000, 400000},
      {"answer just inside the limit", justInTime, true, FlashModeAck, true, 290000, 300000},
      // A byte left in the output buffer is taken for the answer: the caller drains it first.
      {"stale byte in the output buffer", staleByte, false, 0x55, true, 0, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::NotebookConfig config;
    config.faults = c.faults;
    Boot(config);
    TurnKeyboardOff();
    uint8_t answer = 0xA5;
    EXPECT_EQ(EnterFlashMode(&answer), c.accepted);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(Notebook().InFlashMode(), c.ecInFlashMode);
    EXPECT_GE(ElapsedUs(), c.minUs);
    EXPECT_LT(ElapsedUs(), c.maxUs);
  }
}

TEST_F(EcChannelTest, ChangedPortNumbersTakeEffectAtTheNextAccess) {
  sim::NotebookConfig config;
  config.ecCommandPort = 0x66;
  config.ecDataPort = 0x62;
  Boot(config);
  EcSendCommand(0x01);  // to the default ports, where nothing answers input-empty
  EXPECT_TRUE(EcStoppedAnswering());
  TakeTrace();
  const RunFailureScope nextRun;  // its channel is usable again
  gEcChannel.StatusPort = 0x66;
  gEcChannel.CommandPort = 0x66;
  gEcChannel.DataPort = 0x62;
  EnterFlashModeQuietly();
  FollowStart();
  EXPECT_EQ(PortSequence({0x66, 0x66, 0x62}).Start().Mismatch(TakeTrace()), "");
}

// Also after a flash that stayed busy, whose time-out leaves the channel usable: the EC's
// own time-out still silences it.
TEST_F(EcChannelTest, EcThatStopsAnsweringFailsTheChannelForTheRestOfItsScope) {
  for (const RunTimeout earlier : {RunTimeout::None, RunTimeout::FlashStaysBusy}) {
    SCOPED_TRACE(static_cast<int>(earlier));
    sim::NotebookConfig config;
    config.faults.ecStopsAfterCommandWrites = 5;  // 0xDC, 0x01, 0x02, 0x05, then 0x04
    Boot(config);
    const RunFailureScope run;
    if (earlier != RunTimeout::None) RecordTimeout(earlier);
    EnterFlashModeQuietly();
    EXPECT_TRUE(FollowStart());
    EXPECT_TRUE(FollowSendCommand(0x05));
    EXPECT_EQ(FollowReadByte(), 0xFF) << "the EC never takes the 0x04";
    EXPECT_EQ(gRunFailure.Timeout, RunTimeout::EcNotAnswering);
    EXPECT_GE(ElapsedUs(), EcByteWaitLimitMs * 1000u - 1000u);
    TakeTrace();
    EXPECT_FALSE(FollowEnd());
    EXPECT_FALSE(EcSendCommand(0xFE));
    EXPECT_EQ(EcReadData(), 0xFF);
    EXPECT_TRUE(TakeTrace().empty()) << "no port traffic after the time-out";
  }
  EXPECT_EQ(gRunFailure.Timeout, RunTimeout::None) << "the record ends with its scope";
}

TEST_F(EcChannelTest, DrainReadsTheDataPortOnlyWhenAByteWaits) {
  sim::NotebookConfig config;
  config.ecSpace[0x20] = 0x6B;
  Boot(config);
  EcSendCommand(EcCmdReadEcSpace);
  EcSendData(0x20);
  EXPECT_TRUE(EcWaitOutputFull());
  TakeTrace();
  EcDrainOutput();
  EXPECT_EQ(PortSequence().OF().ReadData(0x6B).Mismatch(TakeTrace()), "") << "an unread answer";
  EcDrainOutput();
  EXPECT_EQ(PortSequence().Read(0x3F4, 0x00).Mismatch(TakeTrace()), "") << "an empty output buffer";
}

// The notebook's 8042 holds a keystroke's byte (0x9C, Enter released) when the run begins,
// and takes each command 20 us after its write; a status read costs 1 us, so 19 reads after
// the write still show input-full. The gate drains the keystroke, writes only into an empty
// input buffer and waits until the command is taken. Once 0xAE is taken the keyboard is on
// and the next keystroke waits in the output buffer.
TEST_F(EcChannelTest, KeyboardGateSwitchesTheKeyboardWithItsPortSequence) {
  Boot();
  const auto stillFull = [](PortSequence& sequence) -> PortSequence& {
    for (int i = 0; i < 19; ++i) sequence.Read(0x64, 0x02);
    return sequence;
  };
  EXPECT_TRUE(KbcSendCommand(KbcCmdDisableKeyboard));
  EXPECT_FALSE(Notebook().KeyboardEnabled());
  PortSequence disable;
  disable.Read(0x64, 0x01).Read(0x60, 0x9C).Read(0x64, 0x00).Write(0x64, KbcCmdDisableKeyboard);
  EXPECT_EQ(stillFull(disable).Read(0x64, 0x00).Mismatch(TakeTrace()), "");

  EXPECT_TRUE(KbcSendCommand(KbcCmdEnableKeyboard));
  EXPECT_TRUE(Notebook().KeyboardEnabled());
  PortSequence enable;
  enable.Read(0x64, 0x00).Read(0x60, 0x9C).Read(0x64, 0x00).Write(0x64, KbcCmdEnableKeyboard);
  EXPECT_EQ(stillFull(enable).Read(0x64, 0x01).Mismatch(TakeTrace()), "");
  EXPECT_TRUE(Notebook().Violations().empty());
}

TEST_F(EcChannelTest, StuckKeyboardControllerStillGetsItsCommandAndFails) {
  sim::NotebookConfig config;
  config.faults.kbcStuck = true;
  Boot(config);
  EXPECT_FALSE(KbcSendCommand(KbcCmdDisableKeyboard));
  int dataReads = 0;
  int commandWrites = 0;
  for (const sim::PortEvent& e : TakeTrace()) {
    dataReads += !e.isWrite && e.port == 0x60;
    commandWrites += e.isWrite && e.port == 0x64 && e.value == KbcCmdDisableKeyboard;
  }
  EXPECT_EQ(dataReads, 1);
  EXPECT_EQ(commandWrites, 1);
  EXPECT_GE(ElapsedUs(), 89000u);
  EXPECT_LT(ElapsedUs(), 93000u);
}

// A port whose bit turns set at a chosen virtual time; each read takes 1 ms.
struct ScriptedStatus {
  static uint64_t setAtUs;
  static int reads;
  static uint16_t PORT_LIBRARY_CALL Inp32(uint16_t) {
    ++reads;
    const uint16_t value = os::VirtualClockUs() >= setAtUs ? 0x01 : 0x00;
    os::AdvanceVirtualClockUs(1000);
    return value;
  }
  static void PORT_LIBRARY_CALL Out32(uint16_t, uint16_t) {}
  static int32_t PORT_LIBRARY_CALL IsOpen() { return 1; }
};
uint64_t ScriptedStatus::setAtUs = 0;
int ScriptedStatus::reads = 0;

TEST_F(EcChannelTest, TimedPollCountsABitThatTurnsOnThePassWhereTheLimitIsReached) {
  AttachPortEntryPoints(&ScriptedStatus::Inp32, &ScriptedStatus::Out32, &ScriptedStatus::IsOpen);
  struct Case {
    uint32_t limitMs;
    uint64_t setAfterMs;
    bool result;
  };
  for (const Case c : {Case{300, 300, true}, Case{300, 301, false}, Case{30, 30, true}, Case{30, 31, false}}) {
    ScriptedStatus::reads = 0;
    ScriptedStatus::setAtUs = os::VirtualClockUs() + c.setAfterMs * 1000;
    EXPECT_EQ(TimedStatusPoll(0x3F4, 0x01, BitState::Set, c.limitMs), c.result) << c.limitMs << "/" << c.setAfterMs;
    EXPECT_EQ(ScriptedStatus::reads, static_cast<int>(c.limitMs) + 1);
  }
}

// A library whose read answers more than 8 bits.
uint16_t PORT_LIBRARY_CALL WideInp32(uint16_t) { return 0xAB5A; }
void PORT_LIBRARY_CALL NoOut32(uint16_t, uint16_t) {}
int32_t PORT_LIBRARY_CALL AlwaysOpen() { return 1; }

TEST_F(EcChannelTest, PortReadKeepsOnlyTheLowByteAndReadsFFWithoutLibrary) {
  EXPECT_EQ(PortRead8(0x80), 0xFF);
  PortWrite8(0x80, 0x01);
  AttachPortEntryPoints(&WideInp32, &NoOut32, &AlwaysOpen);
  EXPECT_EQ(PortRead8(0x80), 0x5A);
}

}  // namespace
}  // namespace enginetest
