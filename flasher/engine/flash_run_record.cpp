#include "flasher/engine/flash_run_record.h"

#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/run_failure.h"

FlashRunRecord gFlashRunRecord;
FlashRunWatcher gFlashRunWatcher;

StepOutcome FinishedStep() { return RunTimedOut() ? StepOutcome::TimedOut : StepOutcome::Done; }

StepOutcome CheckedStep(bool passed) {
  if (RunTimedOut()) return StepOutcome::TimedOut;
  return passed ? StepOutcome::Passed : StepOutcome::Failed;
}

bool RunVerifiedAndEnded() {
  const FlashRunRecord& record = gFlashRunRecord;
  const size_t bankCount = (size_t{gFlashRun.ImageSize} + BankSize - 1) / BankSize;
  if (bankCount == 0 || record.banks.size() != bankCount || !record.endCommandSent) return false;
  for (const BankRecord& bank : record.banks) {
    if (bank.verify != StepOutcome::Passed) return false;
  }
  return true;
}
