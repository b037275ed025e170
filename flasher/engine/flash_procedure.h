#pragma once
// The whole erase-program-verify run over one image file, bank by bank, and the loading
// of a bank from the file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flasher/engine/run_failure.h"  // the time-out status texts

// What a run shows on the main window; the window implements it.
class FlashRunWindow {
 public:
  virtual ~FlashRunWindow() = default;
  virtual void SetStatusCaption(const std::wstring& text) = 0;
  virtual void RepaintStatusLabel() = 0;
  // Appends the status label's caption as a new memo line and repaints the memo.
  virtual void AppendStatusLine() = 0;
  virtual void SetProgress(int position) = 0;
  // Sets the percentage label's caption and repaints it.
  virtual void ShowPercent(const std::wstring& text) = 0;
  virtual void RepaintWindow() = 0;
  virtual void ShowChecksum(const std::wstring& text) = 0;
  virtual void ShowEcVersion() = 0;
  // A plain sleep of the GUI thread.
  virtual void Pause(uint32_t ms) = 0;
};

// Status texts of a run that are ours rather than the EC's.
constexpr const wchar_t* ImageTooLargeText = L"Bin file larger than 16MB, not flashed!!";
constexpr const wchar_t* ImageReadFailedText = L"Can't read Bin file!!";
constexpr const wchar_t* ImageLargerThanChipText = L"Bin file larger than the flash chip, not flashed!!";
// The machine could not record that an update begins: nothing is erased without that record.
constexpr const wchar_t* UpdateNotRecordedText = L"Update record not written, not flashed!!";
constexpr const wchar_t* BackupStatusText = L"Backup....";
constexpr const wchar_t* BackupNotWrittenText = L"Can't write the backup, nothing erased!!";
constexpr const wchar_t* ImageNotOfKitText = L"Bin file does not match the update kit, not flashed!!";

// Asked once the image is read whole, before the keyboard or the EC is touched: false
// refuses the image and the run ends there. An empty gate accepts every image.
using ImageGate = std::function<bool(const std::vector<uint8_t>& image)>;

// Copies bank `bank`, the run's next, of the run's image copy into FlashImage, the part
// past the image's end filled with 0xFF, counts the bank and adds its bytes to BinChecksum.
// The caller names the bank: BanksLoaded is 8 bits and wraps to 0 after the 256th bank.
void LoadNextBank(uint32_t bank);

// Reads ImageFile (opened by the caller) whole into the run's copy, lets the gate look at
// it, then flashes the copy; 1 when every bank verified, else 0. With a backup file, the
// banks the run will erase are first copied there; a copy that cannot be made whole ends
// the run before any erase.
uint8_t RunFlashProcedure(FlashRunWindow& window, uint8_t flashEndCommand,
                          const std::optional<std::filesystem::path>& backupFile = std::nullopt,
                          const ImageGate& gate = {});
