#pragma once
// The simulated notebook: what the flasher reaches through I/O ports. The EC channel with
// its flash handler, the SPI NOR chip behind it, the 8042 keyboard controller, faults on
// demand and a trace of every port access.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sim {

// One model per chip class the flasher tells apart.
enum class ChipModel {
  JedecFF,            // JEDEC id byte 0 = 0xFF; 1 KB sectors (0xD7); AAI word (0xAD)
  SstJedec,           // 0xBF by JEDEC; AAI word; 0x50 before status writes; 64 KB 0xD8
  SstLegacy,          // 0x00 to JEDEC, 0xBF to legacy 0xAB; AAI byte (0xAF); 32 KB 0x52
  LegacyOther,        // 0x00 to JEDEC, another maker to 0xAB; 64 KB 0xD8; 256-byte pages
  MacronixSmallPage,  // 0xC2, capacity code 0x10; 32-byte pages
  MacronixPage,       // 0xC2, another capacity code; 256-byte pages
  GenericJedec,       // another JEDEC maker; 256-byte pages
};

// Name used in machine files and test output ("jedec-ff", "sst-jedec", ...).
const char* ChipModelName(ChipModel model);
bool ParseChipModel(const std::string& name, ChipModel* model);
std::vector<ChipModel> AllChipModels();

// Faults on demand; the default is a healthy machine.
struct Faults {
  bool noEc = false;                 // EC ports read 0xFF and ignore writes
  int ackOverride = -1;              // 0..255: the EC answers 0xDC with this byte
  uint32_t ackDelayUs = 0;           // the answer to 0xDC appears this late
  int ecStopsAfterCommandWrites = -1;  // after N command-port writes the EC never clears IBF
  int64_t stuckBitAddress = -1;      // this byte keeps the bits of stuckBitMask at 1
  uint8_t stuckBitMask = 0;
  int unerasableBank = -1;           // erases inside this 64 KB bank leave it unchanged
  bool flashStaysBusy = false;       // the first erase or program never finishes
  bool kbcStuck = false;             // 8042 input buffer never empties
};

struct NotebookConfig {
  ChipModel chip = ChipModel::GenericJedec;
  uint32_t flashSize = 1u << 20;     // bytes; addresses wrap at this size
  uint8_t flashEndCommand = 0xFE;    // besides 0xFC, leaves flash mode
  uint16_t ecCommandPort = 0x3F4;    // also the status port
  uint16_t ecDataPort = 0x3F0;
  uint32_t accessCostUs = 1;         // virtual time one port access takes
  bool instantFlash = false;         // erases, programs and status writes finish at once
  Faults faults;
};

struct PortEvent {
  bool isWrite;
  uint16_t port;
  uint8_t value;  // written, or read
  bool operator==(const PortEvent& other) const {
    return isWrite == other.isWrite && port == other.port && value == other.value;
  }
};

struct PortCounters {
  uint64_t reads = 0;
  uint64_t writes = 0;
};

class Notebook {
 public:
  explicit Notebook(const NotebookConfig& config);
  ~Notebook();

  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);

  // Trace and counters of every port access.
  void EnableTrace(bool enabled);
  const std::vector<PortEvent>& Trace() const;
  void ClearTrace();
  PortCounters Totals() const;
  PortCounters CountersFor(uint16_t port) const;
  void ResetCounters();

  // State for assertions.
  std::vector<uint8_t>& Flash();
  bool InFlashMode() const;
  bool KeyboardEnabled() const;
  uint8_t FlashStatusRegister() const;
  // Things the silicon refused or the protocol did not expect (program without the
  // write-enable latch, erase of a protected block, an unknown follow-mode byte, ...).
  const std::vector<std::string>& Violations() const;

  const NotebookConfig& Config() const;
  // Runs each time the EC leaves flash mode on an end command (the DLL saves the flash).
  void SetFlashModeExitHandler(std::function<void()> handler);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
