/*
 * Puts a simulated notebook under the window of the application fixture. Boot must come before
 * Notebook or TakeTrace, since SetUp creates no machine; booting again replaces the previous one.
 * TearDown takes the window down first, then the notebook, then resets the engine state.
 */
#include "app_sim_fixture.h"

#include "platform/os/clock.h"
#include "tests/support/engine_state.h"

void AppOnSimulatorTest::SetUp() {
  os::UseVirtualClock(true);
  AppTest::SetUp();
}

void AppOnSimulatorTest::TearDown() {
  AppTest::TearDown();
  notebook_.reset();
  testsupport::ResetEngineState();
}

sim::Notebook& AppOnSimulatorTest::Boot(const sim::NotebookConfig& config) {
  notebook_ = std::make_unique<testsupport::BoundNotebook>(config);
  Notebook().EnableTrace(true);
  return Notebook();
}

sim::Notebook& AppOnSimulatorTest::BootEcSpaceVersionUntilTheEcStops(int commandWrites) {
  sim::NotebookConfig config;
  config.accessCostUs = 50;  // each time-out then takes 20 000 polls, not a million
  // The version file test expects these two bytes as 1.10: 0x0A is shown as the decimal number 10.
  config.ecSpace[0x30] = 0x01;
  config.ecSpace[0x31] = 0x0A;
  config.faults.ecStopsAfterCommandWrites = commandWrites;
  Boot(config);
  Form1->UiSettings.FwVersionShow = 1;
  Form1->UiSettings.ReadMethod = false;
  Form1->UiSettings.BramStartIndex = 0x30;
  return Notebook();
}

std::vector<sim::PortEvent> AppOnSimulatorTest::TakeTrace() {
  // Copied before the clear, so the next call returns only later events.
  std::vector<sim::PortEvent> trace = Notebook().Trace();
  Notebook().ClearTrace();
  return trace;
}

std::vector<std::wstring> AppOnSimulatorTest::MessageBoxTexts() const {
  std::vector<std::wstring> texts;
  for (const forms::RecordEntry& box : backend.Entries(forms::RecordEntry::What::MessageBox)) texts.push_back(box.text);
  return texts;
}
