/*
 * Sets up what a benchmark measures on: an engine bound to a simulated notebook without delays,
 * and an image bank in the engine's global run state. The engine state is reset before the
 * notebook is bound, and LoadRandomBank comes after that reset.
 */
#include "bench_notebook.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/keyboard_gate.h"
#include "flasher/engine/spi_flash_ops.h"
#include "protocol/kbc8042.h"
#include "tests/support/engine_state.h"

namespace bench {

sim::NotebookConfig ReadyNotebook(sim::ChipModel model) {
  sim::NotebookConfig config;
  config.chip = model;
  config.ecTakeDelayUs = 0;
  config.ecAnswerDelayUs = 0;
  config.instantFlash = true;
  return config;
}

std::unique_ptr<testsupport::BoundNotebook> BootIdentified(sim::ChipModel model) {
  testsupport::ResetEngineState();
  auto notebook = std::make_unique<testsupport::BoundNotebook>(ReadyNotebook(model));
  KbcSendCommand(KbcCmdDisableKeyboard);  // the EC grants flash mode only with the keyboard off
  uint8_t answer = 0;
  EnterFlashMode(&answer);
  SpiIdentify();
  SpiUnprotect();
  return notebook;
}

void LoadRandomBank() {
  gFlashRun = FlashRunState{};
  gFlashRun.ImageSize = BankSize;
  uint32_t x = 1;
  for (auto& half : gFlashRun.FlashImage) {
    half = std::make_unique<uint8_t[]>(HalfSize);
    for (uint32_t i = 0; i < HalfSize; ++i) {
      // The fixed seed gives the same image on every run; the first step yields 0x41C67EA6, so the
      // first byte is 0xC6.
      x = x * 1103515245u + 12345u;
      half[i] = static_cast<uint8_t>(x >> 16);
    }
  }
}

uint64_t Accesses(const sim::Notebook& notebook) {
  const sim::PortCounters totals = notebook.Totals();
  return totals.reads + totals.writes;
}

SilencedStdout::SilencedStdout() : saved_(dup(STDOUT_FILENO)) {
  // Text buffered so far must reach the real output before the descriptor is redirected.
  std::fflush(stdout);
  const int devNull = open("/dev/null", O_WRONLY);
  dup2(devNull, STDOUT_FILENO);
  close(devNull);
}

SilencedStdout::~SilencedStdout() {
  // Flushed while still redirected, or the silenced text would appear once the output is restored.
  std::fflush(stdout);
  dup2(saved_, STDOUT_FILENO);
  close(saved_);
}

}  // namespace bench
