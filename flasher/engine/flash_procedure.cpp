#include "flasher/engine/flash_procedure.h"

#include <cstdio>
#include <cstring>

#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_run_scope.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/spi_flash_ops.h"
#include "protocol/ec_channel.h"
#include "protocol/kbc8042.h"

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

uint32_t TakeImageSize() {
  std::fseek(gFlashRun.ImageFile, 0, SEEK_END);
  const long size = std::ftell(gFlashRun.ImageFile);
  std::fseek(gFlashRun.ImageFile, 0, SEEK_SET);
  return size < 0 ? 0 : static_cast<uint32_t>(size);
}

uint16_t SectorCount(uint32_t imageSize) {
  const auto count = static_cast<uint16_t>(imageSize / 4096);
  return uint32_t{count} * 4096 < imageSize ? static_cast<uint16_t>(count + 1) : count;
}

size_t ReadHalf(uint8_t* half) { return std::fread(half, 1, HalfSize, gFlashRun.ImageFile); }

// Once the EC has accepted flash mode, the end command goes out exactly once, on every
// way out, unless the EC no longer answers.
class FlashModeExit {
 public:
  explicit FlashModeExit(uint8_t command) : command_(command) {}
  void Arm() { armed_ = true; }
  void Send() {
    if (!armed_ || sent_ || gEcChannel.ByteWaitTimedOut) return;
    sent_ = true;
    EcSendCommand(command_);
  }

 private:
  uint8_t command_;
  bool armed_ = false;
  bool sent_ = false;
};

// The share of the image programmed so far, in percent (over 100 after an odd image on a
// chip that programs pairs).
void ShowProgrammedShare(FlashRunWindow& window) {
  window.SetProgress(static_cast<int>(uint64_t{gFlashRun.ProgrammedBytes} * 100 / gFlashRun.ImageSize));
}

// The status line for a time-out, if one happened.
bool ReportTimeout(FlashRunWindow& window) {
  if (gEcChannel.ByteWaitTimedOut) {
    Show(window, EcTimeoutText, kOwnNotice);
  } else if (gSpiFlash.StatusPollTimedOut) {
    Show(window, FlashBusyTimeoutText, kOwnNotice);
  } else {
    return false;
  }
  return true;
}

// One bank: true when it verified. Stops at the first step after a time-out.
bool FlashBank(FlashRunWindow& window, uint8_t bank, FlashModeExit& exit) {
  SpiUnprotect();
  Show(window, L"Start Block....", kStartBlock);
  SpiEraseBank(bank, 0, 0);
  Show(window, L"Check Block....", kCheckBlock);
  if (!SpiBlankCheck(bank, 0, 0)) {
    exit.Send();
    if (ReportTimeout(window)) return false;
    Show(window, L"Block Verify Fail!!", kBlockFailed);
    ShowProgrammedShare(window);
    SpiProtect();
    return false;
  }
  Show(window, L"Start Programming....", kStartProgramming);
  SpiProgramBank(gSpiFlash.Chip.program, bank, 0, 0);
  Show(window, L"Start Verify....", kStartVerify);
  const bool verified = SpiVerifyBank(bank, 0, 0);
  if (!verified) {
    exit.Send();
    if (ReportTimeout(window)) return false;
  }
  ShowProgrammedShare(window);
  SpiProtect();
  if (verified && SpiTimedOut()) {
    exit.Send();
    ReportTimeout(window);
    return false;
  }
  return verified;
}

// Sums, counts and time-outs start from nothing; the image's size is taken once.
void StartRunState() {
  gFlashRun.RomChecksum = 0;
  gFlashRun.BinChecksum = 0;
  gFlashRun.BanksLoaded = 0;
  gEcChannel.ByteWaitTimedOut = false;
  gSpiFlash.StatusPollTimedOut = false;
  gFlashRun.ImageSize = TakeImageSize();
  gFlashRun.ImageSectorCount = SectorCount(gFlashRun.ImageSize);
  gFlashRun.ProgrammedBytes = 0;
}

enum class RunOutcome { Refused, Failed, Verified };

// The image bank by bank, from the handshake on; stops at the first bank that fails.
RunOutcome FlashWholeImage(FlashRunWindow& window, FlashModeExit& exit) {
  // Bank numbers are the top address byte: an image beyond 256 banks would wrap onto
  // bank 0, so it is refused before the EC is asked for anything.
  if (gFlashRun.ImageSize > MaxImageSize) {
    Show(window, ImageTooLargeText, kOwnNotice);
    return RunOutcome::Failed;
  }
  EcDrainOutput();
  uint8_t answer = 0;
  if (!EnterFlashMode(&answer)) {
    Show(window, L"EC ACK Fail !ACK = " + Hex("%02X", answer), kAckRefused);
    return RunOutcome::Refused;
  }
  exit.Arm();
  Show(window, L"EC ACK OK.", kAckStep);
  Show(window, L"Start flash!!", kAckStep);

  SpiIdentify();
  if (ReportTimeout(window)) return RunOutcome::Failed;
  bool flashedABank = false;
  while (LoadAndSumNextBank()) {
    const auto bank = static_cast<uint8_t>(gFlashRun.BanksLoaded - 1);
    window.RepaintWindow();
    if (bank == 1) {
      window.RepaintWindow();
      window.Pause(kSecondBankPauseMs);
      Show(window, L"Continue to Flash 64K Page2....", kContinueStep);
    }
    if (!FlashBank(window, bank, exit)) return RunOutcome::Failed;
    flashedABank = true;
  }
  // An image that yielded no bank has nothing verified.
  return flashedABank ? RunOutcome::Verified : RunOutcome::Failed;
}

}  // namespace

bool LoadAndSumNextBank() {
  uint8_t* half0 = gFlashRun.FlashImage[0].get();
  uint8_t* half1 = gFlashRun.FlashImage[1].get();
  const size_t read0 = ReadHalf(half0);
  if (read0 == 0) return false;
  ++gFlashRun.BanksLoaded;
  if (read0 == HalfSize) {
    const size_t read1 = ReadHalf(half1);
    std::memset(half1 + read1, 0xFF, HalfSize - read1);
  } else {
    std::memset(half0 + read0, 0xFF, HalfSize - read0);
    std::memset(half1, 0xFF, HalfSize);
  }
  for (const auto& half : gFlashRun.FlashImage) {
    for (uint32_t i = 0; i < HalfSize; ++i) gFlashRun.BinChecksum += half[i];
  }
  return true;
}

uint8_t RunFlashProcedure(FlashRunWindow& window, uint8_t flashEndCommand) {
  FlashRunScope scope;
  scope.TurnKeyboardOff();
  StartRunState();
  scope.AllocateBankHalves();
  FlashModeExit exit(flashEndCommand);
  const RunOutcome outcome = FlashWholeImage(window, exit);
  // A refused handshake ends on its own status line: flash mode was never entered.
  if (outcome == RunOutcome::Refused) return 0;
  exit.Send();  // also after an image that yielded no bank
  if (outcome == RunOutcome::Failed) {
    Show(window, L"Verify Fail!!", kRunFailed);
    return 0;
  }
  Show(window, L"Verify OK!!", kRunSucceeded);
  if (gFlashRun.BinChecksum == gFlashRun.RomChecksum) {
    Show(window, L"CheckSum OK!!", kChecksumOk);
    window.ShowEcVersion();
  }
  window.ShowChecksum(Hex("%06X", gFlashRun.RomChecksum));
  return 1;
}
