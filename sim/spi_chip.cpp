#include "sim/spi_chip.h"

#include <limits>
#include <string>

namespace sim {
namespace {

constexpr uint8_t kOpWriteStatus = 0x01;
constexpr uint8_t kOpPageProgram = 0x02;
constexpr uint8_t kOpWriteDisable = 0x04;
constexpr uint8_t kOpReadStatus = 0x05;
constexpr uint8_t kOpWriteEnable = 0x06;
constexpr uint8_t kOpFastRead = 0x0B;
constexpr uint8_t kOpEnableStatusWrite = 0x50;
constexpr uint8_t kOpBlockErase32K = 0x52;
constexpr uint8_t kOpJedecId = 0x9F;
constexpr uint8_t kOpLegacyId = 0xAB;
constexpr uint8_t kOpAaiWord = 0xAD;
constexpr uint8_t kOpAaiByte = 0xAF;
constexpr uint8_t kOpSectorErase1K = 0xD7;
constexpr uint8_t kOpBlockErase64K = 0xD8;

constexpr uint8_t kIdle = 0xFF;  // what the chip shifts out when it has nothing to say
constexpr uint32_t kAddressBytes = 3;
constexpr uint64_t kForever = std::numeric_limits<uint64_t>::max();
constexpr uint32_t kBankSize = 0x10000;

}  // namespace

SpiChip::SpiChip(const NotebookConfig& config, std::vector<uint8_t>* storage, ViolationLog* log)
    : traits_(TraitsOf(config.chip)),
      faults_(config.faults),
      instant_(config.instantFlash),
      storage_(*storage),
      log_(*log) {}

void SpiChip::Select(uint64_t nowUs) {
  if (selected_) Deselect(nowUs);
  selected_ = true;
  clocked_ = 0;
  refused_ = false;
  address_ = 0;
  dataCount_ = 0;
}

uint8_t SpiChip::Exchange(uint8_t mosi, uint64_t nowUs) {
  if (!selected_) return kIdle;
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
  if (clocked_ == 0) return;
  if (!refused_) Act(nowUs);
  if (opcode_ != kOpReadStatus) lastCommand_ = opcode_;
}

uint8_t SpiChip::Status(uint64_t nowUs) const {
  const bool busyNow = busy_ && nowUs < busyUntilUs_;
  const bool finishedNow = busy_ && !busyNow;
  const bool writeEnabled = writeEnabled_ && !(finishedNow && writeEnableClearsWhenIdle_);
  return static_cast<uint8_t>(protectBits_ | (writeEnabled ? kStatusWriteEnabled : 0) | (busyNow ? kStatusBusy : 0));
}

void SpiChip::Begin(uint8_t opcode) {
  opcode_ = opcode;
  if (busy_ && opcode != kOpReadStatus) {
    Refuse(HexByte(opcode) + " while busy");
  } else if (!Supports(opcode)) {
    Refuse("unsupported opcode " + HexByte(opcode));
  } else if (aaiMode_ && opcode != kOpReadStatus && opcode != kOpWriteDisable &&
             opcode != (traits_.aai == AaiKind::Word ? kOpAaiWord : kOpAaiByte)) {
    Refuse(HexByte(opcode) + " during auto-address-increment programming");
  }
}

uint8_t SpiChip::Continue(uint32_t index, uint8_t mosi, uint64_t nowUs) {
  const bool addressByte = index <= kAddressBytes;
  switch (opcode_) {
    case kOpReadStatus:
      return Status(nowUs);
    case kOpJedecId:
      return traits_.jedecId[(index - 1) % traits_.jedecId.size()];
    case kOpLegacyId:
      if (addressByte) return kIdle;
      return traits_.legacyId[(index - 1 - kAddressBytes) % traits_.legacyId.size()];
    case kOpFastRead:
      if (addressByte) {
        address_ = (address_ << 8) | mosi;
        return kIdle;
      }
      if (index == kAddressBytes + 1) return kIdle;  // the dummy byte
      return storage_[Wrap(uint64_t{address_} + index - kAddressBytes - 2)];
    case kOpWriteStatus:
      if (index == 1) data_[0] = mosi;
      ++dataCount_;
      return kIdle;
    case kOpSectorErase1K:
    case kOpBlockErase32K:
    case kOpBlockErase64K:
      if (addressByte) address_ = (address_ << 8) | mosi;
      return kIdle;
    case kOpPageProgram:
      if (addressByte) {
        address_ = (address_ << 8) | mosi;
        if (index == kAddressBytes) pageLatch_.assign(traits_.pageSize, kIdle);
      } else {
        // The page latch wraps: bytes past the page end land at its start again.
        pageLatch_[(address_ + dataCount_) % traits_.pageSize] = mosi;
        ++dataCount_;
      }
      return kIdle;
    case kOpAaiByte:
    case kOpAaiWord:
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
    case kOpWriteEnable:
      writeEnabled_ = true;
      return;
    case kOpWriteDisable:
      writeEnabled_ = false;
      aaiMode_ = false;
      return;
    case kOpWriteStatus:
      WriteStatus(nowUs);
      return;
    case kOpSectorErase1K:
      Erase(0x400, kSectorErase1KBusyUs, nowUs);
      return;
    case kOpBlockErase32K:
      Erase(0x8000, kBlockErase32KBusyUs, nowUs);
      return;
    case kOpBlockErase64K:
      Erase(0x10000, kBlockErase64KBusyUs, nowUs);
      return;
    case kOpPageProgram:
      ProgramPage(nowUs);
      return;
    case kOpAaiByte:
    case kOpAaiWord:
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
  } else if (traits_.statusWriteNeedsEwsr && lastCommand_ != kOpEnableStatusWrite) {
    log_.Record("flash: status write not preceded by " + HexByte(kOpEnableStatusWrite));
  } else {
    protectBits_ = data_[0] & kStatusBlockProtect;
    StartBusy(kStatusWriteBusyUs, true, false, nowUs);
  }
}

void SpiChip::Erase(uint32_t size, uint32_t busyUs, uint64_t nowUs) {
  if (!AddressComplete() || !MayWriteArray()) return;
  const uint64_t first = Wrap(address_) / size * size;
  for (uint64_t offset = 0; offset < size; ++offset) {
    const uint32_t address = Wrap(first + offset);
    if (static_cast<int64_t>(address / kBankSize) == faults_.unerasableBank) continue;
    storage_[address] = 0xFF;
  }
  StartBusy(busyUs, true, true, nowUs);
}

void SpiChip::ProgramPage(uint64_t nowUs) {
  if (!AddressComplete() || dataCount_ == 0 || !MayWriteArray()) return;
  const uint32_t pageStart = address_ / traits_.pageSize * traits_.pageSize;
  for (uint32_t offset = 0; offset < traits_.pageSize; ++offset) ProgramByte(pageStart + offset, pageLatch_[offset]);
  StartBusy(kPageProgramBusyUs, true, true, nowUs);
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
  aaiAddress_ = Wrap(uint64_t{aaiAddress_} + AaiWidth());
  // The latch stays set through the whole sequence; the write disable ends it.
  StartBusy(kAaiStepBusyUs, false, true, nowUs);
}

bool SpiChip::Supports(uint8_t opcode) const {
  switch (opcode) {
    case kOpWriteStatus:
    case kOpWriteDisable:
    case kOpReadStatus:
    case kOpWriteEnable:
    case kOpFastRead:
    case kOpJedecId:
    case kOpLegacyId:
      return true;
    case kOpEnableStatusWrite:
      return traits_.statusWriteNeedsEwsr;
    case kOpPageProgram:
      return traits_.pageSize != 0;
    case kOpAaiWord:
      return traits_.aai == AaiKind::Word;
    case kOpAaiByte:
      return traits_.aai == AaiKind::Byte;
    case kOpSectorErase1K:
      return traits_.sectorErase1K;
    case kOpBlockErase32K:
      return traits_.blockErase32K;
    case kOpBlockErase64K:
      return traits_.blockErase64K;
    default:
      return false;
  }
}

bool SpiChip::AddressComplete() {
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

void SpiChip::StartBusy(uint32_t busyUs, bool clearsWriteEnable, bool worksOnArray, uint64_t nowUs) {
  busy_ = true;
  writeEnableClearsWhenIdle_ = clearsWriteEnable;
  if (faults_.flashStaysBusy && worksOnArray) {
    busyUntilUs_ = kForever;
  } else {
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
  if (static_cast<int64_t>(wrapped) == faults_.stuckBitAddress) value |= faults_.stuckBitMask;
  storage_[wrapped] &= value;  // programming only clears bits
}

uint32_t SpiChip::Wrap(uint64_t address) const { return static_cast<uint32_t>(address % storage_.size()); }

uint32_t SpiChip::AaiWidth() const { return traits_.aai == AaiKind::Word ? 2 : 1; }

}  // namespace sim
