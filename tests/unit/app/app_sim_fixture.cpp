#include "app_sim_fixture.h"

#include "flasher/app/Unit1_setting_page.h"
#include "flasher/app/super_io_config.h"
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/port_access.h"
#include "flasher/engine/spi_flash_ops.h"
#include "platform/os/clock.h"
#include "sim/port_bridge.h"

void AppOnSimulatorTest::SetUp() {
  os::UseVirtualClock(true);
  gPortAccess = PortAccessState{};
  gEcChannel = EcChannelState{};
  gSpiFlash = SpiFlashState{};
  gFlashRun = FlashRunState{};
  gSuperIo = SuperIoState{};
  gSettingPage = SettingPageState{};
  AppTest::SetUp();
}

void AppOnSimulatorTest::TearDown() {
  AppTest::TearDown();
  sim::AttachNotebook(nullptr);
  gPortAccess = PortAccessState{};
  gFlashRun = FlashRunState{};
  notebook_.reset();
}

sim::Notebook& AppOnSimulatorTest::Boot(const sim::NotebookConfig& config) {
  notebook_ = std::make_unique<sim::Notebook>(config);
  notebook_->EnableTrace(true);
  sim::AttachNotebook(notebook_.get());
  AttachPortEntryPoints(&SimInp32, &SimOut32, &SimIsInpOutDriverOpen);
  return *notebook_;
}

sim::Notebook& AppOnSimulatorTest::BootEcSpaceVersionUntilTheEcStops(int commandWrites) {
  sim::NotebookConfig config;
  config.accessCostUs = 50;  // each time-out then takes 20 000 polls, not a million
  config.ecSpace[0x30] = 0x01;
  config.ecSpace[0x31] = 0x0A;
  config.faults.ecStopsAfterCommandWrites = commandWrites;
  Boot(config);
  Form1->UiSettings.FwVersionShow = 1;
  Form1->UiSettings.ReadMethod = false;
  Form1->UiSettings.BramStartIndex = 0x30;
  return *notebook_;
}

std::vector<sim::PortEvent> AppOnSimulatorTest::TakeTrace() {
  std::vector<sim::PortEvent> trace = notebook_->Trace();
  notebook_->ClearTrace();
  return trace;
}

std::vector<std::wstring> AppOnSimulatorTest::MessageBoxTexts() const {
  std::vector<std::wstring> texts;
  for (const forms::RecordEntry& box : backend.Entries(forms::RecordEntry::What::MessageBox)) texts.push_back(box.text);
  return texts;
}
