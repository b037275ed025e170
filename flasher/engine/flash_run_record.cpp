#include "flasher/engine/flash_run_record.h"

#include "flasher/engine/spi_flash_ops.h"

FlashRunRecord gFlashRunRecord;
FlashRunWatcher gFlashRunWatcher;

StepOutcome FinishedStep() { return SpiTimedOut() ? StepOutcome::TimedOut : StepOutcome::Done; }

StepOutcome CheckedStep(bool passed) {
  if (SpiTimedOut()) return StepOutcome::TimedOut;
  return passed ? StepOutcome::Passed : StepOutcome::Failed;
}
