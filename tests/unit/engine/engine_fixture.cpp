/*
 * Gives each test reset engine state and a start time; a test calls Boot before any helper that
 * reaches the notebook, then takes port events in batches.
 */
#include "engine_fixture.h"

#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/keyboard_gate.h"
#include "platform/os/clock.h"
#include "platform/os/process_exit.h"
#include "protocol/kbc8042.h"
#include "tests/support/engine_state.h"

namespace enginetest {

void EngineTest::SetUp() {
  os::UseVirtualClock(true);
  os::InterceptOrderlyExit(true);
  testsupport::ResetEngineState();
  startUs_ = os::VirtualClockUs();
}

void EngineTest::TearDown() {
  notebook_.reset();
  testsupport::ResetEngineState();
}

sim::Notebook& EngineTest::Boot(const sim::NotebookConfig& config) {
  // On a repeated Boot the new notebook is built before the old one is destroyed, which leaves
  // references to the old one dangling.
  notebook_ = std::make_unique<testsupport::BoundNotebook>(config);
  Notebook().EnableTrace(true);
  startUs_ = os::VirtualClockUs();
  return Notebook();
}

void EngineTest::TurnKeyboardOff() {
  KbcSendCommand(KbcCmdDisableKeyboard);
  Notebook().ClearTrace();
}

void EngineTest::EnterFlashModeQuietly() {
  TurnKeyboardOff();
  uint8_t answer = 0;
  // A failure here returns from this helper only: the trace stays uncleared and the calling test
  // runs on.
  ASSERT_TRUE(EnterFlashMode(&answer));
  Notebook().ClearTrace();
}

std::vector<sim::PortEvent> EngineTest::TakeTrace() {
  std::vector<sim::PortEvent> trace = Notebook().Trace();
  Notebook().ClearTrace();
  return trace;
}

std::vector<Transfer> EngineTest::TakeTransfers() {
  std::string error;
  std::vector<Transfer> transfers = DecodeTransfers(TakeTrace(), ChannelPorts{}, &error);
  // Not fatal, so the caller still gets whatever was decoded.
  EXPECT_EQ(error, "");
  return transfers;
}

uint64_t EngineTest::ElapsedUs() const { return os::VirtualClockUs() - startUs_; }

}  // namespace enginetest
