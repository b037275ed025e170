/*
 * Copies the flash bank by bank through one 64 KB buffer into a temporary file, hashing the same
 * bytes it writes. The digest is handed out only after the commit, so on failure the caller's
 * string stays untouched.
 */
#include "flasher/engine/flash_backup.h"

#include <memory>
#include <system_error>

#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/spi_flash_ops.h"
#include "platform/os/file_write.h"
#include "platform/os/sha256.h"

BackupResult BackUpBanks(uint32_t bankCount, const std::filesystem::path& file,
                         const std::function<void(uint32_t)>& banksDone, std::string* sha256) {
  // A name already taken fails at once, before the flash is read; the rename that never
  // replaces is what guarantees it.
  std::error_code error;
  // symlink_status does not follow links, so even a dangling link counts as a taken name, as does
  // a path whose status cannot be read.
  if (std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found) {
    return BackupResult::NotWritten;
  }
  os::TempFileWriter writer(file);
  if (!writer.Open()) return BackupResult::NotWritten;
  os::Sha256 hash;
  const auto bank = std::make_unique<uint8_t[]>(BankSize);
  for (uint32_t n = 0; n < bankCount; ++n) {
    if (!SpiReadBank(static_cast<uint8_t>(n), bank.get())) return BackupResult::ReadTimedOut;
    if (!writer.Write(bank.get(), BankSize)) return BackupResult::NotWritten;
    hash.Update(bank.get(), BankSize);
    banksDone(n + 1);
  }
  if (!writer.Commit(os::ExistingFile::Keep)) return BackupResult::NotWritten;
  *sha256 = hash.HexDigest();
  return BackupResult::Written;
}
