// The EC as a slow microcontroller, on both of its host interfaces: a written byte keeps
// input-buffer-full set until the EC takes it, an answer appears a while after that, and
// what a host that skips a wait does is recorded.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ec_interfaces.h"
#include "notebook_fixture.h"
#include "platform/os/clock.h"
#include "protocol/acpi_ec.h"
#include "protocol/ec_channel.h"

namespace simtest {
namespace {

class EcTimingTest : public NotebookTest {
 protected:
  // The status port reads `before` until `afterUs` have passed since now, then `after`.
  void ExpectStatusTurnsAfter(uint16_t port, uint32_t afterUs, uint8_t before, uint8_t after) {
    if (afterUs > 0) {
      os::AdvanceVirtualClockUs(afterUs - 1);
      EXPECT_EQ(notebook().In(port), before) << afterUs - 1 << " us";
      os::AdvanceVirtualClockUs(1);
    }
    EXPECT_EQ(notebook().In(port), after) << afterUs << " us";
  }
};

// An EC-space read step by step, on a clock that only the test moves.
TEST_F(EcTimingTest, InputBufferEmptiesAndTheAnswerAppearsAfterTheirDelays) {
  struct DelayCase {
    uint32_t takeUs;
    uint32_t answerUs;
  };
  for (const DelayCase c : {DelayCase{3, 3}, DelayCase{0, 0}, DelayCase{50, 200}}) {
    for (const Interface& at : {kChannel, kAcpi}) {
      SCOPED_TRACE(std::string(at.name) + " take " + std::to_string(c.takeUs) + " answer " +
                   std::to_string(c.answerUs));
      sim::NotebookConfig config;
      config.accessCostUs = 0;
      config.ecTakeDelayUs = c.takeUs;
      config.ecAnswerDelayUs = c.answerUs;
      config.ecSpace[0x10] = 0x77;
      Boot(config, false);
      notebook().Out(at.command, EcCmdReadEcSpace);
      ExpectStatusTurnsAfter(at.command, c.takeUs, EcStatusInputFull, 0x00);
      notebook().Out(at.data, 0x10);
      const uint8_t taken = c.answerUs == 0 ? EcStatusOutputFull : 0x00;
      ExpectStatusTurnsAfter(at.command, c.takeUs, EcStatusInputFull, taken);
      ExpectStatusTurnsAfter(at.command, c.answerUs, 0x00, EcStatusOutputFull);
      EXPECT_EQ(notebook().In(at.data), 0x77);
      EXPECT_EQ(notebook().In(at.command), 0x00);
      EXPECT_TRUE(notebook().Violations().empty());
    }
  }
}

// Each is what a host does that writes, or reads, without waiting for the status bit.
TEST_F(EcTimingTest, AHostThatSkipsAWaitIsRecorded) {
  struct SlipCase {
    const char* what;
    bool flashMode;
    std::function<void(sim::Notebook&, FollowHost&)> slip;
    const char* violation;
  };
  const SlipCase cases[] = {
      {"second byte while the first is not taken", false,
       [](sim::Notebook& n, FollowHost&) {
         n.Out(kChannel.command, EcCmdReadEcSpace);
         n.Out(kChannel.data, 0x10);
       },
       "ec: data byte 0x10 written while input-buffer-full was set"},
      {"the same on the ACPI EC ports", false,
       [](sim::Notebook& n, FollowHost&) {
         n.Out(kAcpi.command, AcpiEcProbeCommand);
         n.Out(kAcpi.command, AcpiEcProbeCommand);
       },
       "acpi ec: command byte 0x85 written while input-buffer-full was set"},
      {"a flash byte read over one not read", true,
       [](sim::Notebook&, FollowHost& host) {
         host.Start();
         host.Opcode(0x9F);
         host.SendCommandByte(FollowCmdReadByte);
         host.SendCommandByte(FollowCmdReadByte);
       },
       "ec: answer 0x"},
      {"data read with nothing in the output buffer", false,
       [](sim::Notebook& n, FollowHost&) { n.In(kChannel.data); },
       "ec: data port read with output-buffer-full clear"},
      {"data read before the answer is there", true,
       [](sim::Notebook& n, FollowHost& host) {
         host.Start();
         host.Opcode(0x05);
         host.SendCommandByte(FollowCmdReadByte);
         n.In(kChannel.data);
       },
       "ec: data port read with output-buffer-full clear"},
  };
  for (const SlipCase& c : cases) {
    SCOPED_TRACE(c.what);
    Boot({}, c.flashMode);
    c.slip(notebook(), host());
    ASSERT_EQ(notebook().Violations().size(), 1u);
    EXPECT_EQ(notebook().Violations()[0].find(c.violation), 0u) << notebook().Violations()[0];
  }
}

// A byte left in the output buffer before the host came is no answer the EC overwrites:
// the answer waits behind it, so a host that never drained it takes it for the answer.
TEST_F(EcTimingTest, AnswerWaitsBehindAStaleByte) {
  sim::NotebookConfig config;
  config.faults.staleOutputByte = 0x55;
  config.ecSpace[0x10] = 0x77;
  Boot(config, false);
  host().SendCommandByte(EcCmdReadEcSpace);
  os::AdvanceVirtualClockUs(1000);
  notebook().Out(kChannel.data, 0x10);
  os::AdvanceVirtualClockUs(1000);
  EXPECT_EQ(notebook().In(kChannel.command), EcStatusOutputFull);
  EXPECT_EQ(notebook().In(kChannel.data), 0x55);
  EXPECT_EQ(notebook().In(kChannel.command), EcStatusOutputFull);
  EXPECT_EQ(notebook().In(kChannel.data), 0x77);
  EXPECT_TRUE(notebook().Violations().empty());
}

}  // namespace
}  // namespace simtest
