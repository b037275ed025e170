#include "deployment/run_log.h"

#include <cstdio>

#include "deployment/modes/machine_record.h"
#include "deployment/modes/run_log_file.h"
#include "deployment/modes/utf8_text.h"
#include "flasher/engine/flash_run_record.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/spi_flash_ops.h"
#include "platform/os/clock.h"
#include "platform/os/computer_name.h"
#include "platform/os/file_length.h"
#include "platform/os/program_files.h"
#include "platform/os/sha256.h"

namespace {

constexpr const char* kNotApplicable = "-";

// The buffer takes 15 characters and the terminator; the longest result asked for here, "0x%08X",
// needs 10. snprintf would cut a longer one, not overrun.
std::string Format(const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

const char* ModeName(RunMode mode) {
  switch (mode) {
    case RunMode::AutomaticSilent:
      return "automatic silent";
    case RunMode::AutomaticVisible:
      return "automatic visible";
    case RunMode::Manual:
      return "manual";
    case RunMode::RomTool:
      return "ROM checksum tool";
    case RunMode::VersionOnly:
      return "version only";
    case RunMode::Unattended:
      return "unattended";
  }
  return kNotApplicable;
}

const char* OutcomeName(StepOutcome outcome) {
  switch (outcome) {
    case StepOutcome::NotRun:
      return "not run";
    case StepOutcome::Done:
      return "done";
    case StepOutcome::Passed:
      return "passed";
    case StepOutcome::Failed:
      return "failed";
    case StepOutcome::TimedOut:
      return "timed out";
  }
  return kNotApplicable;
}

const char* ProgramName(SpiProgramKind kind) {
  switch (kind) {
    case SpiProgramKind::Pages:
      return "256-byte pages";
    case SpiProgramKind::SmallPages:
      return "32-byte pages";
    case SpiProgramKind::AaiByte:
      return "AAI bytes";
    case SpiProgramKind::AaiWord:
      return "AAI words";
  }
  return kNotApplicable;
}

const char* EraseName(SpiErasePlan plan) {
  switch (plan) {
    case SpiErasePlan::Sectors1K:
      return "1 KB sector erase";
    case SpiErasePlan::Halves32K:
      return "32 KB block erase";
    case SpiErasePlan::Blocks:
      return "64 KB block erase";
    case SpiErasePlan::BlocksSecondHalfTwice:
      return "64 KB block erase, second half twice";
  }
  return kNotApplicable;
}

// The image as the run read it: name, size and SHA-256 of the bytes it flashed.
std::string ImageText(const RunLogEntry& entry) {
  if (entry.mode == RunMode::RomTool || entry.imageName.empty()) return kNotApplicable;
  const std::string name = Utf8(entry.imageName);
  // The name can be known although the file was never opened, so it is logged with that remark.
  if (gFlashRun.ImageFile == nullptr) return name + ", not opened";
  // A run refuses an image it cannot read whole (over 16 MB, a size that cannot be taken, a
  // file shorter than its size): its copy stays empty, unlike an empty file's.
  if (gFlashRun.Image.empty()) {
    const std::optional<uint64_t> length = os::OpenFileLength(gFlashRun.ImageFile);
    if (!length) return name + ", size unknown, not read";
    // A length of 0 falls through: an empty file was read whole, and is logged as 0 bytes with the
    // hash of no data.
    if (*length != 0) return name + ", " + std::to_string(*length) + " bytes, not read";
  }
  // Size and hash come from the copy in memory, not from a second read of the file, which could
  // have changed since.
  const std::string size = std::to_string(gFlashRun.Image.size()) + " bytes";
  const std::string sha256 = os::Sha256Hex(gFlashRun.Image.data(), gFlashRun.Image.size());
  return name + ", " + size + ", SHA-256 " + (sha256.empty() ? "not available" : sha256);
}

std::string BackupText() {
  const FlashRunRecord& record = gFlashRunRecord;
  if (record.backupFileName.empty()) return "none";
  if (!record.backupWritten) return record.backupFileName + " not written";
  return record.backupFileName + ", " + std::to_string(record.backupBytes) + " bytes, SHA-256 " +
         (record.backupSha256.empty() ? "not available" : record.backupSha256);
}

std::string Line(const std::string& key, const std::string& value) { return deployment::RunLogBlock::LineText(key, value); }

// From the title to the backup: all that is known before the first erase.
std::string HeadText(const RunLogEntry& entry) {
  std::string text = deployment::RunLogBlock::Title("KorrinFlash");
  text += Line("Time", entry.startedAt);
  text += Line("Program version", KIT_VERSION);
  text += Line("Computer", Utf8(os::ComputerName()));
  text += Line("Mode", ModeName(entry.mode));
  if (entry.mode == RunMode::VersionOnly) {
    text += Line("EC version", Utf8(entry.version));
  } else {
    text += Line("Image", ImageText(entry));
    // The ID and class in gSpiFlash count only once the record says the chip was identified.
    if (gFlashRunRecord.chipIdentified) {
      const uint8_t* id = gSpiFlash.FlashId;
      text += Line("Chip ID", Format("%02X", id[0]) + " " + Format("%02X", id[1]) + " " + Format("%02X", id[2]) + " " +
                                  Format("%02X", id[3]));
      text += Line("Chip class",
                   std::string(ProgramName(gSpiFlash.Chip.program)) + ", " + EraseName(gSpiFlash.Chip.erase));
    } else {
      text += Line("Chip ID", "not identified");
    }
  }
  // A head written ahead is not rewritten, so the backup's fields must be final before the first
  // erase.
  text += Line("Backup", BackupText());
  return text;
}

// The outcomes are read at the time of the call: a line written ahead keeps what the record held
// when the bank ended.
std::string BankLine(size_t bank) {
  const BankRecord& b = gFlashRunRecord.banks[bank];
  return Line("Bank " + std::to_string(bank), std::string("erase ") + OutcomeName(b.erase) + ", blank check " +
                                                  OutcomeName(b.blankCheck) + ", program " + OutcomeName(b.program) +
                                                  ", verify " + OutcomeName(b.verify));
}

// The bank lines from this one on.
std::string BankLines(size_t first) {
  std::string text;
  for (size_t bank = first; bank < gFlashRunRecord.banks.size(); ++bank) text += BankLine(bank);
  return text;
}

// From the end command to the block's end: known only when the run is over.
std::string TailText(const RunLogEntry& entry, uint32_t elapsedMs) {
  const FlashRunRecord& record = gFlashRunRecord;
  std::string text;
  if (entry.mode != RunMode::VersionOnly) {
    if (record.banks.empty()) text += Line("Banks", "none erased");
    text += Line("End command", record.endCommandSent ? Format("0x%02X", *record.endCommandSent) : "not sent");
    const bool imageRead = entry.mode != RunMode::RomTool && gFlashRun.ImageFile != nullptr;
    text += Line("BIN checksum", imageRead ? Format("0x%08X", gFlashRun.BinChecksum) : kNotApplicable);
    const std::string romSum = record.romSumCutShort ? "not read (time-out)" : Format("0x%08X", gFlashRun.RomChecksum);
    text += Line("ROM checksum", record.flashModeEntered ? romSum : kNotApplicable);
  }
  if (entry.kitMismatch) text += Line(KitCheckLogKey, deployment::KitMismatchLogValue(*entry.kitMismatch));
  if (!entry.recordedBackup.empty()) {
    text += Line("Restore", entry.recordedBackup + " not listed in " + KitSumsFileName +
                                ", taken as a backup the run log records");
  }
  if (const MachineRecord machine = ReadMachineRecord(); UpdateMayBeUnfinished(machine)) {
    text += Line("Unfinished update", UnfinishedUpdateText(machine));
  }
  for (const std::wstring& message : entry.messages) text += Line("Message", Utf8(message));
  text += Line("Result", Utf8(entry.result));
  text += Line("Exit code", entry.exitCode ? std::to_string(*entry.exitCode) : "none, the program goes on");
  text += Line("Time taken", std::to_string(elapsedMs / 1000) + "." + Format("%03u", elapsedMs % 1000) + " s");
  return text + deployment::RunLogBlock::End();
}

// The entry whose block a flash run under way writes ahead.
RunLogEntry* gWrittenAhead = nullptr;

void WriteHeadAhead() {
  RunLogEntry& entry = *gWrittenAhead;
  if (entry.headWritten) return;
  // A head that did not reach the log is written again, with the rest, at the end.
  entry.headWritten = deployment::StartRunLogBlockAhead(HeadText(entry));
  entry.bankLinesWritten = 0;
}

// The image's file name, without the folder the manual flash's path names.
std::string ImageFileName(const std::wstring& name) {
  const size_t slash = name.find_last_of(L"\\/");
  return Utf8(slash == std::wstring::npos ? name : name.substr(slash + 1));
}

// Nothing is erased unless the machine remembers, on disk, that an update begins.
bool MarkThenWriteHead() {
  const std::string sha256 = os::Sha256Hex(gFlashRun.Image.data(), gFlashRun.Image.size());
  if (sha256.empty() ||
      !MarkUpdateUnfinished({ImageFileName(gWrittenAhead->imageName), sha256, os::LocalTimeIso8601()})) {
    return false;
  }
  WriteHeadAhead();
  return true;
}

void WriteBankLineAhead(size_t bank) {
  RunLogEntry& entry = *gWrittenAhead;
  if (!entry.headWritten || bank >= gFlashRunRecord.banks.size()) return;
  std::string text;
  for (size_t b = entry.bankLinesWritten; b <= bank; ++b) text += BankLine(b);
  if (text.empty()) return;
  deployment::ContinueRunLogBlock(text);
  entry.bankLinesWritten = bank + 1;
}

}  // namespace

// Call it before the run records anything: the record is replaced by an empty one, so that no bank
// or backup of an earlier run shows up in this block.
RunLogEntry StartRunLog(RunMode mode) {
  gFlashRunRecord = FlashRunRecord{};
  RunLogEntry entry;
  entry.mode = mode;
  entry.startedAt = os::LocalTimeIso8601();
  entry.startTickMs = os::TickCountMs();
  return entry;
}

// The same three parts that are written ahead one by one, joined here as one whole block.
std::string RunLogBlock(const RunLogEntry& entry, uint32_t elapsedMs) {
  return HeadText(entry) + BankLines(0) + TailText(entry, elapsedMs);
}

void FinishRunLog(RunLogEntry& entry) {
  const uint32_t elapsedMs = os::TickCountMs() - entry.startTickMs;
  if (!entry.headWritten) {
    deployment::StartRunLogBlock(RunLogBlock(entry, elapsedMs));
  } else {
    deployment::ContinueRunLogBlock(BankLines(entry.bankLinesWritten) + TailText(entry, elapsedMs));
    // The copy is written now, when the run has left flash mode.
    deployment::CopyRunLogBlock(RunLogBlock(entry, elapsedMs));
  }
  entry.bankLinesWritten = gFlashRunRecord.banks.size();
}

RunLogWriteAhead::RunLogWriteAhead(RunLogEntry& entry) {
  gWrittenAhead = &entry;
  gFlashRunWatcher.beforeFirstErase = MarkThenWriteHead;
  gFlashRunWatcher.bankEnded = WriteBankLineAhead;
}

RunLogWriteAhead::~RunLogWriteAhead() {
  if (RunVerifiedAndEnded()) ClearUnfinishedUpdate();
  gFlashRunWatcher = FlashRunWatcher{};
  gWrittenAhead = nullptr;
}
