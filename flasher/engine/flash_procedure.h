#pragma once
// The whole erase-program-verify run over one image file, bank by bank, and the loading
// of a bank from the file.
#include <cstdint>
#include <string>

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

// A 24-bit flash address reaches 256 banks of 64 KB.
constexpr uint32_t MaxImageSize = 256u * 0x10000u;

// Status texts of a run that are ours rather than the EC's.
constexpr const wchar_t* ImageTooLargeText = L"Bin file larger than 16MB, not flashed!!";
constexpr const wchar_t* EcTimeoutText = L"EC not answering (time-out)!!";
constexpr const wchar_t* FlashBusyTimeoutText = L"Flash stays busy (time-out)!!";

// Reads the next 64 KB bank of ImageFile into FlashImage, the part past the end of the
// file filled with 0xFF, and adds its bytes to BinChecksum; false, adding nothing, when
// the file has no more bytes.
bool LoadAndSumNextBank();

// Flashes ImageFile (opened by the caller); 1 when every bank verified, else 0.
uint8_t RunFlashProcedure(FlashRunWindow& window, uint8_t flashEndCommand);
