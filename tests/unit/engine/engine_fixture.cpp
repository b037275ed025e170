#include "engine_fixture.h"

#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/keyboard_gate.h"
#include "flasher/engine/port_access.h"
#include "flasher/engine/spi_flash_ops.h"
#include "platform/os/clock.h"
#include "platform/os/process_exit.h"
#include "protocol/kbc8042.h"
#include "sim/port_bridge.h"

namespace enginetest {

void EngineTest::SetUp() {
  os::UseVirtualClock(true);
  os::InterceptOrderlyExit(true);
  gPortAccess = PortAccessState{};
  gEcChannel = EcChannelState{};
  gSpiFlash = SpiFlashState{};
  gFlashRun = FlashRunState{};
  startUs_ = os::VirtualClockUs();
}

void EngineTest::TearDown() {
  sim::AttachNotebook(nullptr);
  gPortAccess = PortAccessState{};
  notebook_.reset();
}

sim::Notebook& EngineTest::Boot(const sim::NotebookConfig& config) {
  notebook_ = std::make_unique<sim::Notebook>(config);
  notebook_->EnableTrace(true);
  sim::AttachNotebook(notebook_.get());
  AttachPortEntryPoints(&SimInp32, &SimOut32, &SimIsInpOutDriverOpen);
  startUs_ = os::VirtualClockUs();
  return *notebook_;
}

void EngineTest::TurnKeyboardOff() {
  KbcSendCommand(KbcCmdDisableKeyboard);
  notebook_->ClearTrace();
}

void EngineTest::EnterFlashModeQuietly() {
  TurnKeyboardOff();
  uint8_t answer = 0;
  ASSERT_TRUE(EnterFlashMode(&answer));
  notebook_->ClearTrace();
}

std::vector<sim::PortEvent> EngineTest::TakeTrace() {
  std::vector<sim::PortEvent> trace = notebook_->Trace();
  notebook_->ClearTrace();
  return trace;
}

std::vector<Transfer> EngineTest::TakeTransfers() {
  std::string error;
  std::vector<Transfer> transfers = DecodeTransfers(TakeTrace(), ChannelPorts{}, &error);
  EXPECT_EQ(error, "");
  return transfers;
}

uint64_t EngineTest::ElapsedUs() const { return os::VirtualClockUs() - startUs_; }

}  // namespace enginetest
