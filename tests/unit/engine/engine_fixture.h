#pragma once
// Runs the engine against an in-process simulated notebook on the virtual clock.
#include <gtest/gtest.h>

#include <memory>

#include "follow_trace.h"
#include "sim/notebook.h"
#include "tests/support/bound_notebook.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the notebook and binds the engine's port entry points to it.
  sim::Notebook& Boot(const sim::NotebookConfig& config = {});
  sim::Notebook& Notebook() { return **notebook_; }

  // Turns the keyboard off, as the EC grants flash mode only then, and clears the trace.
  void TurnKeyboardOff();
  // Turns the keyboard off, puts the EC into flash mode and clears the trace.
  void EnterFlashModeQuietly();
  std::vector<sim::PortEvent> TakeTrace();
  // Decodes the trace taken since the last call into transfers (fails the test on a
  // broken port sequence).
  std::vector<Transfer> TakeTransfers();

  uint64_t ElapsedUs() const;

 private:
  std::unique_ptr<testsupport::BoundNotebook> notebook_;
  uint64_t startUs_ = 0;
};

}  // namespace enginetest
