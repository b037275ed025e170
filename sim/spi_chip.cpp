#include "sim/spi_chip.h"

#include <limits>
#include <string>
#include <utility>

#include "protocol/spi_nor.h"
#include "sim/busy_times.h"

namespace sim {
namespace {

constexpr uint8_t kIdle = 0xFF;  // what the chip shifts out when it has nothing to say
constexpr uint32_t kAddressBytes = 3;
constexpr uint64_t kForever = std::numeric_limits<uint64_t>::max();

// SST's density codes of its 0x25 family, by size.
constexpr std::pair<uint32_t, uint8_t> kSstDensityCodes[] = {
    {256u << 10, 0x8C}, {512u << 10, 0x8D}, {1u << 20, 0x8E}, {2u << 20, 0x41}, {4u << 20, 0x4A}, {8u << 20, 0x4B}};

// Parts sold in several sizes answer the density code of the configured flash size: the
// power-of-two code, or SST's own (an SST part of a size without a code keeps its 1 MB
// answer). 0x10 stays as it is: it is the 64 KB small-page part's own identity.
std::array<uint8_t, 4> JedecAnswer(const ChipTraits& traits, uint32_t flashSize) {
  std::array<uint8_t, 4> answer = traits.jedecId;
  if (answer[0] == 0xBF && answer[1] == 0x25) {
    for (const auto& [size, code] : kSstDensityCodes) {
      if (size == flashSize) answer[2] = code;
    }
  } else if (answer[2] > 0x10 && answer[2] <= 0x1F) {
    uint8_t code = 0;
    while ((uint64_t{1} << code) < flashSize) ++code;
    answer[2] = code;
  }
  return answer;
}

}  // namespace

// Storage and log are kept by reference and must outlive the chip. The capacity answer needs
// traits_ set first, which the member order in the header ensures.
SpiChip::SpiChip(const NotebookConfig& config, std::vector<uint8_t>* storage, ViolationLog* log)
    : traits_(TraitsOf(config.chip)),
      faults_(config.faults),
      instant_(config.instantFlash),
      jedecAnswer_(JedecAnswer(traits_, config.flashSize)),
      storage_(*storage),
      log_(*log) {
  for (size_t kind = 0; kind < kBusyKindCount; ++kind) busyUs_[kind] = BusyTimeUs(config, static_cast<BusyKind>(kind));
}

void SpiChip::Select(uint64_t nowUs) {
  // A second select ends the running command as a deselect would, so a complete write still takes
  // effect.
  if (selected_) Deselect(nowUs);
  selected_ = true;
  clocked_ = 0;
  refused_ = false;
  address_ = 0;
  dataCount_ = 0;
}

uint8_t SpiChip::Exchange(uint8_t mosi, uint64_t nowUs) {
  if (!selected_) return kIdle;
  // Ends an operation whose time has run out, so Begin does not refuse the next opcode as sent
  // while busy.
  Refresh(nowUs);
  const uint32_t index = clocked_++;
  if (index == 0) {
    Begin(mosi);
    return kIdle;
  }
  if (refused_) return kIdle;
  return Continue(index, mosi, nowUs);
}

void SpiChip::Deselect(uint64_t nowUs) {
  if (!selected_) return;
  selected_ = false;
  Refresh(nowUs);
  // Without a clocked byte opcode_ still holds the previous command, which Act would carry out
  // again.
  if (clocked_ == 0) return;
  if (!refused_) Act(nowUs);
  // A refused command counts too, so it breaks the pair of enable-status-write and status write; a
  // status read between them does not.
  if (opcode_ != SpiOpReadStatus) lastCommand_ = opcode_;
}

uint8_t SpiChip::Status(uint64_t nowUs) const {
  // Works out what Refresh would leave without storing it, so the answer is right for nowUs even
  // before the next bus call.
  const bool busyNow = busy_ && nowUs < busyUntilUs_;
  const bool finishedNow = busy_ && !busyNow;
  const bool writeEnabled = writeEnabled_ && !(finishedNow && writeEnableClearsWhenIdle_);
  return static_cast<uint8_t>(protectBits_ | (writeEnabled ? SpiStatusWriteEnabled : 0) |
                              (busyNow ? SpiStatusBusy : 0));
}

void SpiChip::Begin(uint8_t opcode) {
  opcode_ = opcode;
  // Only the first check that fails is recorded. Status reads pass them all, so a host can poll at
  // any time.
  if (busy_ && opcode != SpiOpReadStatus) {
    Refuse(HexByte(opcode) + " while busy");
  } else if (!Supports(opcode)) {
    Refuse("unsupported opcode " + HexByte(opcode));
  } else if (aaiMode_ && opcode != SpiOpReadStatus && opcode != SpiOpWriteDisable &&
             opcode != (traits_.aai == AaiKind::Word ? SpiOpAaiWord : SpiOpAaiByte)) {
    Refuse(HexByte(opcode) + " during auto-address-increment programming");
  }
}

uint8_t SpiChip::Continue(uint32_t index, uint8_t mosi, uint64_t nowUs) {
  const bool addressByte = index <= kAddressBytes;
  switch (opcode_) {
    case SpiOpReadStatus:
      return Status(nowUs);
    case SpiOpJedecId:
      return jedecAnswer_[(index - 1) % jedecAnswer_.size()];
    case SpiOpLegacyId:
      if (addressByte) return kIdle;
      return traits_.legacyId[(index - 1 - kAddressBytes) % traits_.legacyId.size()];
    case SpiOpFastRead:
      if (addressByte) {
        // The high byte comes first: 0x01, 0x23, 0x45 build 0x012345.
        address_ = (address_ << 8) | mosi;
        return kIdle;
      }
      if (index == kAddressBytes + 1) return kIdle;  // the dummy byte
      // Opcode, address and dummy byte take indexes 0 to 4, so index 5 reads address_ itself; the
      // 64-bit sum then wraps at the end of the array.
      return storage_[Wrap(uint64_t{address_} + index - kAddressBytes - 2)];
    case SpiOpWriteStatus:
      if (index == 1) data_[0] = mosi;
      ++dataCount_;
      return kIdle;
    case SpiOpErase1K:
    case SpiOpErase32K:
    case SpiOpEraseBlock:
      if (addressByte) address_ = (address_ << 8) | mosi;
      return kIdle;
    case SpiOpPageProgram:
      if (addressByte) {
        address_ = (address_ << 8) | mosi;
        // Positions that receive no byte stay 0xFF, which clears no bits, so a short program
        // leaves them as they were.
        if (index == kAddressBytes) pageLatch_.assign(traits_.pageSize, kIdle);
      } else {
        // The page latch wraps: bytes past the page end land at its start again.
        pageLatch_[(address_ + dataCount_) % traits_.pageSize] = mosi;
        ++dataCount_;
      }
      return kIdle;
    case SpiOpAaiByte:
    case SpiOpAaiWord:
      // Only the first command of an auto-address-increment sequence carries an address.
      if (!aaiMode_ && addressByte) {
        address_ = (address_ << 8) | mosi;
      } else {
        if (dataCount_ < AaiWidth()) data_[dataCount_] = mosi;
        ++dataCount_;
      }
      return kIdle;
    default:
      return kIdle;
  }
}

void SpiChip::Act(uint64_t nowUs) {
  switch (opcode_) {
    case SpiOpWriteEnable:
      writeEnabled_ = true;
      return;
    case SpiOpWriteDisable:
      writeEnabled_ = false;
      aaiMode_ = false;
      return;
    case SpiOpWriteStatus:
      WriteStatus(nowUs);
      return;
    case SpiOpErase1K:
      Erase(0x400, BusyKind::SectorErase1K, nowUs);
      return;
    case SpiOpErase32K:
      Erase(0x8000, BusyKind::BlockErase32K, nowUs);
      return;
    case SpiOpEraseBlock:
      Erase(0x10000, BusyKind::BlockErase64K, nowUs);
      return;
    case SpiOpPageProgram:
      ProgramPage(nowUs);
      return;
    case SpiOpAaiByte:
    case SpiOpAaiWord:
      ProgramAaiStep(nowUs);
      return;
    default:
      return;
  }
}

void SpiChip::WriteStatus(uint64_t nowUs) {
  if (dataCount_ == 0) {
    log_.Record("flash: status write without a value");
  } else if (!writeEnabled_) {
    log_.Record("flash: status write without write enable");
  } else if (traits_.statusWriteNeedsEwsr && lastCommand_ != SpiOpEnableStatusWrite) {
    log_.Record("flash: status write not preceded by " + HexByte(SpiOpEnableStatusWrite));
  } else {
    // Only the protect bits are taken from the value, and they hold from now on, not from the end
    // of the busy time.
    protectBits_ = data_[0] & SpiStatusProtectAll;
    StartBusy(BusyKind::StatusWrite, true, false, nowUs);
  }
}

void SpiChip::Erase(uint32_t size, BusyKind kind, uint64_t nowUs) {
  if (!AddressComplete() || !MayWriteArray()) return;
  const uint64_t first = Wrap(address_) / size * size;
  for (uint64_t offset = 0; offset < size; ++offset) {
    const uint32_t address = Wrap(first + offset);
    if (static_cast<int64_t>(address / kBankSize) == faults_.unerasableBank) continue;
    storage_[address] = 0xFF;
  }
  ReportWrite(static_cast<uint32_t>(first), size);
  StartBusy(kind, true, true, nowUs);
}

void SpiChip::ProgramPage(uint64_t nowUs) {
  if (!AddressComplete() || dataCount_ == 0 || !MayWriteArray()) return;
  const uint32_t pageStart = address_ / traits_.pageSize * traits_.pageSize;
  for (uint32_t offset = 0; offset < traits_.pageSize; ++offset) ProgramByte(pageStart + offset, pageLatch_[offset]);
  ReportWrite(Wrap(pageStart), traits_.pageSize);
  StartBusy(BusyKind::PageProgram, true, true, nowUs);
}

void SpiChip::ProgramAaiStep(uint64_t nowUs) {
  if (!aaiMode_ && !AddressComplete()) return;
  if (dataCount_ == 0) return;
  if (dataCount_ != AaiWidth()) {
    log_.Record("flash: " + HexByte(opcode_) + " step with " + std::to_string(dataCount_) + " data bytes");
    return;
  }
  if (!aaiMode_) {
    if (!MayWriteArray()) return;
    aaiMode_ = true;
    aaiAddress_ = Wrap(address_);
  }
  for (uint32_t i = 0; i < AaiWidth(); ++i) ProgramByte(aaiAddress_ + i, data_[i]);
  ReportWrite(aaiAddress_, AaiWidth());
  aaiAddress_ = Wrap(uint64_t{aaiAddress_} + AaiWidth());
  // The latch stays set through the whole sequence; the write disable ends it.
  StartBusy(BusyKind::AaiStep, false, true, nowUs);
}

bool SpiChip::Supports(uint8_t opcode) const {
  switch (opcode) {
    case SpiOpWriteStatus:
    case SpiOpWriteDisable:
    case SpiOpReadStatus:
    case SpiOpWriteEnable:
    case SpiOpFastRead:
    case SpiOpJedecId:
    case SpiOpLegacyId:
      return true;
    case SpiOpEnableStatusWrite:
      return traits_.statusWriteNeedsEwsr;
    case SpiOpPageProgram:
      return traits_.pageSize != 0;
    case SpiOpAaiWord:
      return traits_.aai == AaiKind::Word;
    case SpiOpAaiByte:
      return traits_.aai == AaiKind::Byte;
    case SpiOpErase1K:
      return traits_.sectorErase1K;
    case SpiOpErase32K:
      return traits_.blockErase32K;
    case SpiOpEraseBlock:
      return traits_.blockErase64K;
    default:
      return false;
  }
}

bool SpiChip::AddressComplete() {
  // clocked_ includes the opcode, so a whole address means at least four bytes.
  if (clocked_ > kAddressBytes) return true;
  log_.Record("flash: " + HexByte(opcode_) + " ended before its address was complete");
  return false;
}

bool SpiChip::MayWriteArray() {
  if (!writeEnabled_) {
    log_.Record("flash: " + HexByte(opcode_) + " without write enable");
    return false;
  }
  if (protectBits_ != 0) {
    log_.Record("flash: " + HexByte(opcode_) + " on protected flash");
    return false;
  }
  return true;
}

void SpiChip::Refuse(const std::string& why) {
  refused_ = true;
  log_.Record("flash: " + why);
}

void SpiChip::StartBusy(BusyKind kind, bool clearsWriteEnable, bool worksOnArray, uint64_t nowUs) {
  const uint32_t busyUs = busyUs_[static_cast<size_t>(kind)];
  busyTotalUs_ += busyUs;
  busy_ = true;
  writeEnableClearsWhenIdle_ = clearsWriteEnable;
  // The fault leaves status writes alone, so protection can still be lifted before an erase or
  // program hangs.
  if (faults_.flashStaysBusy && worksOnArray) {
    busyUntilUs_ = kForever;
  } else {
    // With instant flash the end is already reached, so a status read at the same nowUs shows
    // idle.
    busyUntilUs_ = instant_ ? nowUs : nowUs + busyUs;
  }
}

void SpiChip::Refresh(uint64_t nowUs) {
  if (!busy_ || nowUs < busyUntilUs_) return;
  busy_ = false;
  if (writeEnableClearsWhenIdle_) writeEnabled_ = false;
}

void SpiChip::ProgramByte(uint32_t address, uint8_t value) {
  const uint32_t wrapped = Wrap(address);
  // Stuck bits are set in the value, so the AND below cannot clear them. Without a fault, 0xF0
  // programmed with 0x3C becomes 0x30.
  if (static_cast<int64_t>(wrapped) == faults_.stuckBitAddress) value |= faults_.stuckBitMask;
  storage_[wrapped] &= value;  // programming only clears bits
}

void SpiChip::ReportWrite(uint32_t first, uint32_t count) {
  if (!onArrayWrite_) return;
  const uint32_t size = static_cast<uint32_t>(storage_.size());
  const uint32_t before = count < size - first ? count : size - first;
  onArrayWrite_(first, before);
  if (before < count) onArrayWrite_(0, count - before);
}

uint32_t SpiChip::Wrap(uint64_t address) const { return static_cast<uint32_t>(address % storage_.size()); }

uint32_t SpiChip::AaiWidth() const { return traits_.aai == AaiKind::Word ? 2 : 1; }

}  // namespace sim
