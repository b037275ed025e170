// The flash checksum tool holds the machine up while it talks to the EC and lets it go on
// every way out.
#include <gtest/gtest.h>

#include <functional>

#include "app_sim_fixture.h"
#include "flasher/engine/flash_run_scope.h"
#include "platform/os/system_stays_up.h"

namespace {

using RomToolStaysUpTest = AppOnSimulatorTest;

TEST_F(RomToolStaysUpTest, EveryWayOutLetsTheMachineGo) {
  struct WayOut {
    const char* name;
    std::function<void(sim::NotebookConfig&)> fault;
  };
  const WayOut cases[] = {
      {"sum read", [](sim::NotebookConfig&) {}},
      {"handshake refused", [](sim::NotebookConfig& c) { c.faults.ackOverride = 0x00; }},
      {"EC stops answering",
       [](sim::NotebookConfig& c) {
         c.accessCostUs = 50;
         c.faults.ecStopsAfterCommandWrites = 5;
       }},
  };
  for (const WayOut& c : cases) {
    NewWindow();
    os::ResetSystemStaysUpCalls();
    sim::NotebookConfig config;
    c.fault(config);
    Boot(config);
    backend.Click(*form().Btn_get_checksun_ROM);
    EXPECT_FALSE(os::SystemHeldUp()) << c.name;
    EXPECT_EQ(os::SystemStaysUpCalls().holds, 1) << c.name;
    EXPECT_EQ(os::SystemStaysUpCalls().releases, 1) << c.name;
    EXPECT_EQ(os::SystemStaysUpCalls().reason, SystemHeldUpReason) << c.name;
  }
}

}  // namespace
