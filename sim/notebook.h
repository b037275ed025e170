#pragma once
// The simulated notebook: what the flasher reaches through I/O ports. The EC with its two
// host interfaces (the channel with its flash handler, the ACPI EC ports) and its EC space,
// the SPI NOR chip behind it, the 8042 keyboard controller, the Super I/O configuration
// space with its BRAM, faults on demand and a trace of every port access.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/super_io.h"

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
  bool noEc = false;                 // EC ports (channel and ACPI) read 0xFF and ignore writes
  int ackOverride = -1;              // 0..255: the EC answers 0xDC with this byte
  int staleOutputByte = -1;          // 0..255: the channel's output buffer holds this byte,
                                     // unread, when the machine starts
  uint32_t ackDelayUs = 0;           // the answer to 0xDC appears this much later still
  int ecStopsAfterCommandWrites = -1;  // after N channel command writes the EC never clears IBF,
                                       // on the ACPI ports either
  int64_t stuckBitAddress = -1;      // this byte keeps the bits of stuckBitMask at 1
  uint8_t stuckBitMask = 0;
  int unerasableBank = -1;           // erases inside this 64 KB bank leave it unchanged
  bool flashStaysBusy = false;       // the first erase or program never finishes
  bool slowFlash = false;            // every busy time kSlowFlashFactor (busy_times.h) times as long
  bool kbcStuck = false;             // 8042 input buffer never empties
  bool noAcpiEc = false;             // ports 0x66 and 0x62 read 0xFF and ignore writes
};

// What keeps the SPI chip busy after chip select goes high.
enum class BusyKind { SectorErase1K, BlockErase32K, BlockErase64K, PageProgram, AaiStep, StatusWrite };
constexpr size_t kBusyKindCount = static_cast<size_t>(BusyKind::StatusWrite) + 1;
// Microseconds per kind; the chip's typical time where a machine gives none.
using BusyTimeOverrides = std::array<std::optional<uint32_t>, kBusyKindCount>;

// The flash in banks of 64 KB: the top byte of a 24-bit address numbers the bank.
constexpr uint32_t kBankSize = 0x10000;

// 256 bytes behind an 8-bit address: the EC space, a BRAM bank.
constexpr size_t kByteSpaceSize = 256;
using ByteSpace = std::array<uint8_t, kByteSpaceSize>;

constexpr uint16_t kNoSuperIo = 0;

struct SuperIoConfig {
  uint16_t indexPort = SioIndexPort2E;  // the data port follows it; kNoSuperIo: none
  uint16_t chipId = 0x5A3C;
  std::array<uint16_t, 2> bramBase = {0x0070, 0x0072};  // index ports; each data port is the next
  std::array<ByteSpace, 2> bram{};
};

// Bytes of its own image that the EC firmware copies each time it starts (its version,
// say), so that a flash changes what the host reads there afterwards.
enum class CopyTarget { EcSpace, BramBank0, BramBank1 };
struct FirmwareStartCopy {
  CopyTarget target;
  uint32_t flashOffset;
  uint32_t count;
  uint8_t address;  // EC-space address or BRAM index of the first byte
};

// Where the EC channel sits unless a machine file moves it.
constexpr uint16_t kDefaultEcCommandPort = 0x3F4;  // also the status port
constexpr uint16_t kDefaultEcDataPort = 0x3F0;

struct NotebookConfig {
  ChipModel chip = ChipModel::GenericJedec;
  uint32_t flashSize = 1u << 20;     // bytes; addresses wrap at this size
  uint8_t flashEndCommand = 0xFE;    // the only byte that leaves flash mode
  uint16_t ecCommandPort = kDefaultEcCommandPort;
  uint16_t ecDataPort = kDefaultEcDataPort;
  uint32_t ecTakeDelayUs = 3;        // a written byte keeps input-buffer-full set this long
  uint32_t ecAnswerDelayUs = 3;      // an answer appears this long after the EC took the request
  uint32_t ecRestartUs = 0;          // the EC starts its firmware this long after it took the end
                                     // command; it serves neither host interface till then
  uint32_t accessCostUs = 1;         // virtual time one port access takes
  uint32_t kbcTakeDelayUs = 20;      // an 8042 command keeps input-buffer-full set this long
  std::optional<uint8_t> kbcKeyByte = 0x9C;  // a keystroke's byte (the release of Enter) that
                                             // waits in the 8042's output buffer: none when empty
  bool instantFlash = false;         // erases, programs and status writes finish at once
  BusyTimeOverrides busyTimes;
  ByteSpace ecSpace{};               // the EC's ACPI address space at power-on
  std::vector<FirmwareStartCopy> firmwareStartCopies;
  SuperIoConfig superIo;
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

  // A port that two devices claim belongs to the first of: the EC channel, the keyboard
  // controller, the ACPI EC, the Super I/O. So the channel may sit on the ACPI EC's ports.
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
  const std::vector<uint8_t>& Flash() const;
  bool InFlashMode() const;
  bool KeyboardEnabled() const;
  uint8_t FlashStatusRegister() const;
  // Busy time of the chip's erases, programs and status writes so far, at the configured
  // times (instant-flash skips the wait, not the count).
  uint64_t FlashBusyTotalUs() const;
  ByteSpace& EcSpace();
  ByteSpace& Bram(int bank);
  // Things the silicon refused or the protocol did not expect (program without the
  // write-enable latch, erase of a protected block, an unknown follow-mode byte, ...).
  const std::vector<std::string>& Violations() const;

  const NotebookConfig& Config() const;
  // Runs each time the EC leaves flash mode on an end command (the DLL saves the flash),
  // when the EC has begun its restart; with no restart time it has started its firmware.
  void SetFlashModeExitHandler(std::function<void()> handler);
  // Runs after every erase and program step changed the flash, with the bytes it covers.
  void SetFlashWriteHandler(std::function<void(uint32_t first, uint32_t count)> handler);
  // The EC starts the firmware in its flash: the firmware-start copies take their bytes
  // from the flash as it is now. The end of a restart does this; so does a machine that
  // opens with its flash contents.
  void StartEcFirmware();
  // The EC is in flash mode, as a program before this one left it: only the channel is
  // served, and only the end command brings it back.
  void ResumeFlashMode();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
