// The C entry points the flasher binds to: driver open exactly while a notebook is attached.
#include <gtest/gtest.h>

#include "platform/os/clock.h"
#include "protocol/ec_channel.h"
#include "protocol/kbc8042.h"
#include "sim/port_bridge.h"

namespace simtest {
namespace {

class PortBridgeTest : public ::testing::Test {
 protected:
  void TearDown() override { sim::AttachNotebook(nullptr); }
};

TEST_F(PortBridgeTest, WithoutANotebookTheDriverIsClosedAndPortsFloat) {
  sim::AttachNotebook(nullptr);
  EXPECT_EQ(SimIsInpOutDriverOpen(), 0);
  EXPECT_EQ(SimInp32(sim::kDefaultEcCommandPort), 0xFF);
  SimOut32(sim::kDefaultEcCommandPort, EcCmdEnterFlashMode);  // goes nowhere

  sim::Notebook notebook(sim::NotebookConfig{});
  sim::AttachNotebook(&notebook);
  EXPECT_EQ(notebook.Totals().writes, 0u);
  EXPECT_FALSE(notebook.InFlashMode());
}

TEST_F(PortBridgeTest, AttachedNotebookAnswersThroughTheEntryPoints) {
  sim::Notebook notebook(sim::NotebookConfig{});
  sim::AttachNotebook(&notebook);
  EXPECT_EQ(SimIsInpOutDriverOpen(), 1);
  EXPECT_EQ(sim::AttachedNotebook(), &notebook);
  // Only the low byte of the widened value is written.
  SimOut32(KbcCommandPort, 0x0100 | KbcCmdDisableKeyboard);
  os::AdvanceVirtualClockUs(1000);
  EXPECT_FALSE(notebook.KeyboardEnabled());
  SimOut32(sim::kDefaultEcCommandPort, 0x0100 | EcCmdEnterFlashMode);
  EXPECT_EQ(SimInp32(sim::kDefaultEcCommandPort), EcStatusInputFull) << "not taken yet";
  os::AdvanceVirtualClockUs(1000);
  EXPECT_EQ(SimInp32(sim::kDefaultEcCommandPort), EcStatusOutputFull);
  EXPECT_EQ(SimInp32(sim::kDefaultEcDataPort), FlashModeAck);
  EXPECT_TRUE(notebook.InFlashMode());
}

}  // namespace
}  // namespace simtest
