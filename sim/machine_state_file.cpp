/*
 * Writes a notebook's closing state as key=value text: flash mode, keyboard, chip status, changed
 * banks and violations. The banks come from comparing the current flash with the caller's copy of
 * the opening contents.
 */
#include "sim/machine_state_file.h"

#include <fstream>

#include "protocol/spi_nor.h"
#include "sim/flash_bank_changes.h"
#include "sim/violation_log.h"

namespace sim {

bool SaveMachineState(const std::string& path, const Notebook& notebook, const std::vector<uint8_t>& openingFlash,
                      std::string* error) {
  // Read once, so that both status lines below come from the same moment of the clock.
  const uint8_t status = notebook.FlashStatusRegister();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << "flash-mode=" << (notebook.InFlashMode() ? 1 : 0) << "\n";
  file << "keyboard-enabled=" << (notebook.KeyboardEnabled() ? 1 : 0) << "\n";
  file << "status-register=" << HexByte(status) << "\n";
  file << "protect-bits=" << HexByte(status & SpiStatusProtectAll) << "\n";
  file << "changed-banks=" << BankListText(ChangedBanks(openingFlash, notebook.Flash())) << "\n";
  file << "violations=" << notebook.Violations().size() << "\n";
  for (const std::string& violation : notebook.Violations()) file << "violation=" << violation << "\n";
  // Closing flushes the buffer, so the one check below catches a failed open, write or flush.
  file.close();
  if (!file) {
    *error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace sim
