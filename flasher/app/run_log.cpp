/*
 * Builds the text block that describes one run and appends it to the log. StartRunLog clears the
 * engine's run record and stamps the start; the caller then fills in the entry, and FinishRunLog
 * works out the time taken and has RunLogBlock format everything. Much of a flash block comes from
 * the engine's globals (gFlashRun, gFlashRunRecord, gSpiFlash) and not from the entry, so it has
 * to be built before another run changes them.
 */
#include "flasher/app/run_log.h"

#include <cstdio>

#include "flasher/engine/flash_run_record.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/spi_flash_ops.h"
#include "platform/os/clock.h"
#include "platform/os/program_files.h"
#include "platform/os/run_log_file.h"

std::string Utf8(const std::wstring& text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    auto code = static_cast<uint32_t>(text[i]);
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // Each half of the pair carries 10 bits above 0x10000: D83D DE00 gives 0x10000 + (0x3D <<
      // 10) + 0x200 = 0x1F600. The ++i consumes the second half, which would otherwise be encoded
      // again.
      code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<uint32_t>(text[++i]) - 0xDC00);
    }
    if (code < 0x80) {
      bytes += static_cast<char>(code);
      continue;
    }
    // The number of bytes after the lead byte, which also picks the lead's marker bits. Each of
    // them carries 6 bits, highest first: U+00E9 has a tail of 1 and becomes C3 A9, U+1F600 has a
    // tail of 3 and becomes F0 9F 98 80.
    const int tail = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    const uint8_t lead[] = {0, 0xC0, 0xE0, 0xF0};
    bytes += static_cast<char>(lead[tail] | (code >> (6 * tail)));
    for (int k = tail - 1; k >= 0; --k) bytes += static_cast<char>(0x80 | ((code >> (6 * k)) & 0x3F));
  }
  return bytes;
}

namespace {

constexpr const char* kNotApplicable = "-";

std::string Format(const char* format, unsigned value) {
  // Room for the longest text made here, "0x" and eight digits, with its terminating zero;
  // snprintf would cut off anything longer.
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

// The bytes of the image file from its start, as far as the run took its size.
uint32_t ImageByteSum() {
  // The sum wraps at 32 bits. It stays 0 without an open file or when the seek fails, and a file
  // that ends early gives the sum of the bytes it had. The file is left open, with its position
  // moved behind the last byte read.
  uint32_t sum = 0;
  std::FILE* image = gFlashRun.ImageFile;
  if (image == nullptr || std::fseek(image, 0, SEEK_SET) != 0) return sum;
  for (uint32_t i = 0; i < gFlashRun.ImageSize; ++i) {
    const int c = std::fgetc(image);
    if (c == EOF) break;
    sum += static_cast<uint8_t>(c);
  }
  return sum;
}

using Block = os::RunLogBlock;

// Reads the image file again for its byte sum, so the run's file must still be open here; once it
// is closed, gFlashRun.ImageFile has to be null, which gives "not opened".
void AddFlashLines(Block& block, const RunLogEntry& entry) {
  const FlashRunRecord& record = gFlashRunRecord;
  if (entry.mode == RunMode::RomTool || entry.imageName.empty()) {
    block.Line("Image", kNotApplicable);
  } else if (gFlashRun.ImageFile == nullptr) {
    block.Line("Image", Utf8(entry.imageName) + ", not opened");
  } else {
    block.Line("Image", Utf8(entry.imageName) + ", " + std::to_string(gFlashRun.ImageSize) + " bytes, byte sum " +
                            Format("0x%08X", ImageByteSum()));
  }
  // The ID and class in gSpiFlash are printed only when this run identified the chip, since
  // StartRunLog does not reset them.
  if (record.chipIdentified) {
    const uint8_t* id = gSpiFlash.FlashId;
    block.Line("Chip ID", Format("%02X", id[0]) + " " + Format("%02X", id[1]) + " " + Format("%02X", id[2]) + " " +
                              Format("%02X", id[3]));
    block.Line("Chip class", std::string(ProgramName(gSpiFlash.Chip.program)) + ", " + EraseName(gSpiFlash.Chip.erase));
  } else {
    block.Line("Chip ID", "not identified");
  }
  for (size_t bank = 0; bank < record.banks.size(); ++bank) {
    const BankRecord& b = record.banks[bank];
    block.Line("Bank " + std::to_string(bank), std::string("erase ") + OutcomeName(b.erase) + ", blank check " +
                                                   OutcomeName(b.blankCheck) + ", program " + OutcomeName(b.program) +
                                                   ", verify " + OutcomeName(b.verify));
  }
  if (record.banks.empty()) block.Line("Banks", "none erased");
  block.Line("End command", record.endCommandSent ? Format("0x%02X", *record.endCommandSent) : "not sent");
  // StartRunLog leaves gFlashRun alone, so a checksum is printed only where the mode, the open
  // file or the run record shows that it applies to this run; otherwise the line has "-".
  const bool imageRead = entry.mode != RunMode::RomTool && gFlashRun.ImageFile != nullptr;
  block.Line("BIN checksum", imageRead ? Format("0x%08X", gFlashRun.BinChecksum) : kNotApplicable);
  block.Line("ROM checksum", record.flashModeEntered ? Format("0x%08X", gFlashRun.RomChecksum) : kNotApplicable);
}

}  // namespace

RunLogEntry StartRunLog(RunMode mode) {
  // Without this, banks, end command and backup of an earlier run would show up in the new block.
  gFlashRunRecord = FlashRunRecord{};
  RunLogEntry entry;
  entry.mode = mode;
  entry.startedAt = os::LocalTimeIso8601();
  entry.startTickMs = os::TickCountMs();
  return entry;
}

std::string RunLogBlock(const RunLogEntry& entry, uint32_t elapsedMs) {
  Block block("KorrinFlash");
  block.Line("Time", entry.startedAt);
  block.Line("Program version", KORRINFLASH_VERSION);
  block.Line("Mode", ModeName(entry.mode));
  // A version-only run gets its readout in place of the image, chip, bank and checksum lines; the
  // lines after this are common to all modes.
  if (entry.mode == RunMode::VersionOnly) {
    block.Line("EC version", Utf8(entry.version));
  } else {
    AddFlashLines(block, entry);
  }
  for (const std::wstring& message : entry.messages) block.Line("Message", Utf8(message));
  block.Line("Result", Utf8(entry.result));
  block.Line("Exit code", entry.exitCode ? std::to_string(*entry.exitCode) : "none, the program goes on");
  // The milliseconds are padded to three digits: 12045 ms gives "12.045 s", where an unpadded 45
  // would read as 12.45.
  block.Line("Time taken", std::to_string(elapsedMs / 1000) + "." + Format("%03u", elapsedMs % 1000) + " s");
  block.Line("Backup", gFlashRunRecord.backupWritten ? "Flash_backup.bin written" : "none");
  return block.Text();
}

void FinishRunLog(const RunLogEntry& entry) {
  // The difference is taken modulo 2^32, so a tick counter that wraps during the run does no harm:
  // from 0xFFFFFF00 to 0x00000100 is 0x200, or 512 ms.
  os::AppendToRunLog(RunLogBlock(entry, os::TickCountMs() - entry.startTickMs));
}
