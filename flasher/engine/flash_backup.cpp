#include "flasher/engine/flash_backup.h"

#include <cstdio>
#include <memory>
#include <system_error>

#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/spi_flash_ops.h"
#include "platform/os/program_files.h"

namespace {

BackupResult ReadAndWrite(uint32_t bankCount, std::FILE* file, const std::function<void(uint32_t)>& banksDone) {
  const auto bank = std::make_unique<uint8_t[]>(BankSize);
  for (uint32_t n = 0; n < bankCount; ++n) {
    if (!SpiReadBank(static_cast<uint8_t>(n), bank.get())) return BackupResult::ReadTimedOut;
    if (std::fwrite(bank.get(), 1, BankSize, file) != BankSize) return BackupResult::NotWritten;
    banksDone(n + 1);
  }
  return std::fflush(file) == 0 ? BackupResult::Written : BackupResult::NotWritten;
}

}  // namespace

BackupResult BackUpBanks(uint32_t bankCount, const std::filesystem::path& file,
                         const std::function<void(uint32_t)>& banksDone) {
  std::FILE* backup = os::OpenFile(file, "wb");
  if (backup == nullptr) return BackupResult::NotWritten;
  BackupResult result = ReadAndWrite(bankCount, backup, banksDone);
  if (std::fclose(backup) != 0 && result == BackupResult::Written) result = BackupResult::NotWritten;
  if (result != BackupResult::Written) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  return result;
}
