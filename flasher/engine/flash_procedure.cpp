#include "flasher/engine/flash_procedure.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_backup.h"
#include "flasher/engine/flash_run_record.h"
#include "flasher/engine/flash_run_scope.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/image_copy.h"
#include "flasher/engine/spi_flash_ops.h"

namespace {

enum class LabelRepaint { BeforeMemoLine, AtEnd, No };

struct Step {
  LabelRepaint repaint;
  int progress;          // -1: unchanged
  const wchar_t* percent;  // nullptr: unchanged
  uint32_t pauseMs;
};

constexpr Step kAckStep{LabelRepaint::BeforeMemoLine, -1, nullptr, 50};
constexpr Step kAckRefused{LabelRepaint::BeforeMemoLine, -1, nullptr, 0};
constexpr Step kStartBlock{LabelRepaint::AtEnd, 1, L"1", 50};
constexpr Step kCheckBlock{LabelRepaint::AtEnd, 25, nullptr, 50};
constexpr Step kBlockFailed{LabelRepaint::AtEnd, -1, nullptr, 50};
constexpr Step kStartProgramming{LabelRepaint::AtEnd, 50, L"50", 50};
constexpr Step kStartVerify{LabelRepaint::AtEnd, 75, L"75", 50};
constexpr Step kRunSucceeded{LabelRepaint::AtEnd, 100, L"100", 50};
constexpr Step kChecksumOk{LabelRepaint::No, -1, nullptr, 500};
constexpr Step kRunFailed{LabelRepaint::AtEnd, 76, L"76", 50};
constexpr Step kOwnNotice{LabelRepaint::AtEnd, -1, nullptr, 50};
constexpr Step kBackupStep{LabelRepaint::AtEnd, 0, L"0", 50};

constexpr uint32_t kSecondBankPauseMs = 100;
constexpr Step kContinueStep{LabelRepaint::No, -1, nullptr, kSecondBankPauseMs};

void Show(FlashRunWindow& window, const std::wstring& text, const Step& step) {
  window.SetStatusCaption(text);
  if (step.repaint == LabelRepaint::BeforeMemoLine) window.RepaintStatusLabel();
  window.AppendStatusLine();
  if (step.progress >= 0) window.SetProgress(step.progress);
  if (step.percent != nullptr) window.ShowPercent(step.percent);
  if (step.repaint == LabelRepaint::AtEnd) window.RepaintStatusLabel();
  if (step.pauseMs != 0) window.Pause(step.pauseMs);
}

std::wstring Hex(const char* format, uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, value);
  return std::wstring(buffer, buffer + std::strlen(buffer));
}

uint16_t SectorCount(uint32_t imageSize) {
  const auto count = static_cast<uint16_t>(imageSize / 4096);
  return uint32_t{count} * 4096 < imageSize ? static_cast<uint16_t>(count + 1) : count;
}

// Copies up to `wanted` bytes of the image from `offset` into the half and fills the rest
// with 0xFF.
void LoadHalf(uint8_t* half, uint32_t offset, uint32_t wanted) {
  const std::vector<uint8_t>& image = gFlashRun.Image;
  const uint32_t available = offset < image.size() ? static_cast<uint32_t>(image.size()) - offset : 0;
  const uint32_t copied = std::min(wanted, available);
  std::memcpy(half, image.data() + offset, copied);
  std::memset(half + copied, 0xFF, HalfSize - copied);
}

// The one place a run's end command goes out: once the EC has accepted flash mode, exactly
// once, on whichever way out comes first, unless the EC no longer answers.
class FlashModeExit {
 public:
  explicit FlashModeExit(uint8_t command) : command_(command) {}
  void Arm() { armed_ = true; }
  void Send() {
    if (!armed_ || sent_ || EcStoppedAnswering()) return;
    sent_ = true;
    if (EcSendCommand(command_)) gFlashRunRecord.endCommandSent = command_;
  }

 private:
  uint8_t command_;
  bool armed_ = false;
  bool sent_ = false;
};

// The share of the image programmed so far, in percent (over 100 after an odd image on a
// chip that programs pairs); all of an empty image counts as programmed.
void ShowProgrammedShare(FlashRunWindow& window) {
  const uint32_t size = gFlashRun.ImageSize;
  window.SetProgress(size == 0 ? 100 : static_cast<int>(uint64_t{gFlashRun.ProgrammedBytes} * 100 / size));
}

// The status line for a time-out, if one happened.
bool ReportTimeout(FlashRunWindow& window) {
  const wchar_t* text = TimeoutStatusText(gRunFailure.Timeout);
  if (text == nullptr) return false;
  Show(window, text, kOwnNotice);
  return true;
}

enum class BankOutcome { Verified, NotBlank, NotVerified };

// Unprotect, erase, blank check, program and verify, each step shown and recorded; stops at
// the first check that fails. A time-out fails the next check.
BankOutcome EraseProgramVerify(FlashRunWindow& window, uint8_t bank, BankRecord& record) {
  SpiUnprotect();
  Show(window, L"Start Block....", kStartBlock);
  SpiEraseBank(bank, 0, 0);
  record.erase = FinishedStep();
  Show(window, L"Check Block....", kCheckBlock);
  const bool blank = SpiBlankCheck(bank, 0, 0);
  record.blankCheck = CheckedStep(blank);
  if (!blank) return BankOutcome::NotBlank;
  Show(window, L"Start Programming....", kStartProgramming);
  SpiProgramBank(gSpiFlash.Chip.program, bank, 0, 0);
  record.program = FinishedStep();
  Show(window, L"Start Verify....", kStartVerify);
  const bool verified = SpiVerifyBank(bank, 0, 0);
  record.verify = CheckedStep(verified);
  return verified ? BankOutcome::Verified : BankOutcome::NotVerified;
}

// One bank: true when it verified and was protected again without a time-out; the only way
// on to the next bank. Every other way out ends flash mode first, then shows why: the
// time-out when the run's record holds one (the end command's own included), else the
// bank's failure.
bool FlashBank(FlashRunWindow& window, uint8_t bank, FlashModeExit& exit) {
  const BankOutcome outcome = EraseProgramVerify(window, bank, gFlashRunRecord.banks.emplace_back());
  if (outcome == BankOutcome::Verified) {
    ShowProgrammedShare(window);
    SpiProtect();
    if (!RunTimedOut()) return true;
  }
  exit.Send();
  if (ReportTimeout(window)) return false;
  if (outcome == BankOutcome::NotBlank) Show(window, L"Block Verify Fail!!", kBlockFailed);
  ShowProgrammedShare(window);
  SpiProtect();
  return false;
}

// Sums and counts start from nothing (the run's FlashRunScope starts its failure record);
// the image's size is the one taken at the start.
void StartRunState(uint32_t imageSize) {
  gFlashRun.RomChecksum = 0;
  gFlashRun.BinChecksum = 0;
  gFlashRun.BanksLoaded = 0;
  gFlashRun.ImageSize = imageSize;
  gFlashRun.ImageSectorCount = SectorCount(imageSize);
  gFlashRun.ProgrammedBytes = 0;
  gFlashRunRecord = FlashRunRecord{};
}

// The banks the run will erase, copied to the file with their own status line and
// progress; false when the copy is not whole: flash mode ends, then the status line says why.
bool BackUpBeforeErasing(FlashRunWindow& window, uint32_t bankCount, const std::filesystem::path& file,
                         FlashModeExit& exit) {
  Show(window, BackupStatusText, kBackupStep);
  gFlashRunRecord.backupFileName = file.filename().u8string();
  std::string sha256;
  const BackupResult result = BackUpBanks(
      bankCount, file,
      [&](uint32_t done) {
        window.SetProgress(static_cast<int>(done * 100 / bankCount));
        window.ShowPercent(std::to_wstring(done * 100 / bankCount));
      },
      &sha256);
  if (result == BackupResult::Written) {
    gFlashRunRecord.backupWritten = true;
    gFlashRunRecord.backupBytes = static_cast<uint64_t>(bankCount) * BankSize;
    gFlashRunRecord.backupSha256 = sha256;
    return true;
  }
  exit.Send();
  if (!ReportTimeout(window)) Show(window, BackupNotWrittenText, kOwnNotice);
  return false;
}

enum class RunOutcome { Refused, Failed, Verified };

// The image bank by bank, from the handshake on; stops at the first bank that fails.
RunOutcome FlashWholeImage(FlashRunWindow& window, FlashModeExit& exit,
                           const std::optional<std::filesystem::path>& backupFile) {
  EcDrainOutput();
  uint8_t answer = 0;
  if (!EnterFlashMode(&answer)) {
    Show(window, L"EC ACK Fail !ACK = " + Hex("%02X", answer), kAckRefused);
    return RunOutcome::Refused;
  }
  exit.Arm();
  gFlashRunRecord.flashModeEntered = true;
  Show(window, L"EC ACK OK.", kAckStep);
  Show(window, L"Start flash!!", kAckStep);

  SpiIdentify();
  if (ReportTimeout(window)) return RunOutcome::Failed;
  gFlashRunRecord.chipIdentified = true;
  // No address past the chip's end is erased or written: on most chips it wraps onto bank 0.
  if (gSpiFlash.CapacityBytes && gFlashRun.ImageSize > *gSpiFlash.CapacityBytes) {
    exit.Send();
    Show(window, ImageLargerThanChipText, kOwnNotice);
    return RunOutcome::Failed;
  }
  const uint32_t bankCount = (gFlashRun.ImageSize + BankSize - 1) / BankSize;
  if (backupFile && bankCount > 0 && !BackUpBeforeErasing(window, bankCount, *backupFile, exit)) {
    return RunOutcome::Failed;
  }
  if (bankCount > 0 && gFlashRunWatcher.beforeFirstErase && !gFlashRunWatcher.beforeFirstErase()) {
    exit.Send();
    Show(window, UpdateNotRecordedText, kOwnNotice);
    return RunOutcome::Failed;
  }
  for (uint32_t bank = 0; bank < bankCount; ++bank) {
    LoadNextBank(bank);
    window.RepaintWindow();
    if (bank == 1) {
      window.RepaintWindow();
      window.Pause(kSecondBankPauseMs);
      Show(window, L"Continue to Flash 64K Page2....", kContinueStep);
    }
    const bool passed = FlashBank(window, static_cast<uint8_t>(bank), exit);
    if (gFlashRunWatcher.bankEnded) gFlashRunWatcher.bankEnded(bank);
    if (!passed) return RunOutcome::Failed;
  }
  // An empty image has nothing verified.
  return bankCount > 0 ? RunOutcome::Verified : RunOutcome::Failed;
}

uint8_t ShowRunFailed(FlashRunWindow& window) {
  Show(window, L"Verify Fail!!", kRunFailed);
  return 0;
}

}  // namespace

void LoadNextBank(uint32_t bank) {
  const uint32_t offset = bank * BankSize;
  LoadHalf(gFlashRun.FlashImage[0].get(), offset, HalfSize);
  LoadHalf(gFlashRun.FlashImage[1].get(), offset + HalfSize, HalfSize);
  ++gFlashRun.BanksLoaded;
  for (const auto& half : gFlashRun.FlashImage) {
    for (uint32_t i = 0; i < HalfSize; ++i) gFlashRun.BinChecksum += half[i];
  }
}

uint8_t RunFlashProcedure(FlashRunWindow& window, uint8_t flashEndCommand,
                          const std::optional<std::filesystem::path>& backupFile, const ImageGate& gate) {
  FlashRunScope scope;
  // The image is read whole before the keyboard or the EC is touched. A size that cannot be
  // taken, or one beyond 256 banks (bank numbers are the top address byte and would wrap
  // onto bank 0), is refused, and so is a file that cannot be read as far as its size.
  const ImageCopyResult copy = ReadWholeImage(gFlashRun.ImageFile, gFlashRun.Image);
  StartRunState(static_cast<uint32_t>(gFlashRun.Image.size()));
  if (copy != ImageCopyResult::Read) {
    Show(window, copy == ImageCopyResult::TooLarge ? ImageTooLargeText : ImageReadFailedText, kOwnNotice);
    return ShowRunFailed(window);
  }
  if (gate && !gate(gFlashRun.Image)) {
    Show(window, ImageNotOfKitText, kOwnNotice);
    return ShowRunFailed(window);
  }
  scope.TurnKeyboardOff();
  scope.AllocateBankHalves();
  FlashModeExit exit(flashEndCommand);
  const RunOutcome outcome = FlashWholeImage(window, exit, backupFile);
  // A refused handshake ends on its own status line: flash mode was never entered.
  if (outcome == RunOutcome::Refused) return 0;
  exit.Send();  // also after an image that yielded no bank
  if (outcome == RunOutcome::Failed) return ShowRunFailed(window);
  Show(window, L"Verify OK!!", kRunSucceeded);
  if (gFlashRun.BinChecksum == gFlashRun.RomChecksum) {
    Show(window, L"CheckSum OK!!", kChecksumOk);
    window.ShowEcVersion();
  }
  window.ShowChecksum(Hex("%06X", gFlashRun.RomChecksum));
  return 1;
}
