#pragma once
// The window on the headless backend, wired to an in-process simulated notebook through
// the port library's entry points, on the virtual clock.
#include <memory>

#include "app_fixture.h"
#include "sim/notebook.h"
#include "tests/support/bound_notebook.h"

class AppOnSimulatorTest : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  sim::Notebook& Boot(const sim::NotebookConfig& config = {});
  // A notebook whose EC holds the version bytes 1 and 0x0A at EC-space 0x30 and stops
  // answering once it has taken the given number of command writes; the window reads its
  // version from there.
  sim::Notebook& BootEcSpaceVersionUntilTheEcStops(int commandWrites);
  sim::Notebook& Notebook() { return **notebook_; }
  // Port events since the last call.
  std::vector<sim::PortEvent> TakeTrace();

  // Texts of the message boxes shown since the record was last cleared.
  std::vector<std::wstring> MessageBoxTexts() const;

 private:
  std::unique_ptr<testsupport::BoundNotebook> notebook_;
};
