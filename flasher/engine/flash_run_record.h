#pragma once
// What a flash run or the flash checksum tool did, step by step, kept for the run log. It
// only watches: nothing in a run reads it back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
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
  // The flash checksum's read was cut short by a time-out: its sum is no sum of the flash.
  bool romSumCutShort = false;
  // The backup the run tried to make (its file name, empty without one) and, once it is
  // written whole under that name, its size and the SHA-256 of its bytes.
  std::string backupFileName;
  bool backupWritten = false;
  uint64_t backupBytes = 0;
  std::string backupSha256;
};
extern FlashRunRecord gFlashRunRecord;

// Every bank of the run's image verified and the end command went out: the flash holds the
// whole image and the EC left flash mode.
bool RunVerifiedAndEnded();

// Done, or TimedOut when the run's failure record holds a time-out.
StepOutcome FinishedStep();
// Passed or Failed, TimedOut taking precedence.
StepOutcome CheckedStep(bool passed);

// Told as a flash run goes, so that a record kept outside the process (the run log) can be
// written ahead and survive a run cut off half-way. Members left empty are not called; a
// run's reset of gFlashRunRecord leaves the watcher as it is.
struct FlashRunWatcher {
  // Flash mode is on, the chip identified and the image accepted for it (any backup
  // written): the first erase comes next. False: the run must not erase; it leaves flash
  // mode and takes its failure path with nothing erased.
  std::function<bool()> beforeFirstErase;
  // The bank's entry in gFlashRunRecord.banks is final.
  std::function<void(size_t bank)> bankEnded;
};
extern FlashRunWatcher gFlashRunWatcher;
