#pragma once
// What a flash run or the flash checksum tool did, step by step, kept for the run log. It
// only watches: nothing in a run reads it back.
#include <cstdint>
#include <optional>
#include <vector>

enum class StepOutcome : uint8_t { NotRun, Done, Passed, Failed, TimedOut };

struct BankRecord {
  StepOutcome erase = StepOutcome::NotRun;
  StepOutcome blankCheck = StepOutcome::NotRun;
  StepOutcome program = StepOutcome::NotRun;
  StepOutcome verify = StepOutcome::NotRun;
};

struct FlashRunRecord {
  bool flashModeEntered = false;
  bool chipIdentified = false;
  std::vector<BankRecord> banks;
  std::optional<uint8_t> endCommandSent;
  bool backupWritten = false;
};
extern FlashRunRecord gFlashRunRecord;

// Done, or TimedOut when a channel or status-poll time-out happened since the run began.
StepOutcome FinishedStep();
// Passed or Failed, TimedOut taking precedence.
StepOutcome CheckedStep(bool passed);
