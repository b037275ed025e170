/*
 * Holds the run's record and watcher, and derives step outcomes in which a time-out outranks the
 * check's own result.
 */
#include "flasher/engine/flash_run_record.h"

#include "flasher/engine/run_failure.h"

FlashRunRecord gFlashRunRecord;
FlashRunWatcher gFlashRunWatcher;

StepOutcome FinishedStep() { return RunTimedOut() ? StepOutcome::TimedOut : StepOutcome::Done; }

StepOutcome CheckedStep(bool passed) {
  if (RunTimedOut()) return StepOutcome::TimedOut;
  return passed ? StepOutcome::Passed : StepOutcome::Failed;
}
