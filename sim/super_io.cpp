/*
 * Answers port reads and writes as a chip whose registers open after a key. WriteIndex matches the
 * key on the index port and then selects registers, while ReadRegister and WriteRegister serve the
 * data port; other decoded ports go to a BRAM bank. Register, logical device and BRAM state
 * survive leaving configuration mode. Read and Write expect a port that Decodes accepts at that
 * moment.
 */
#include "sim/super_io.h"

#include "protocol/super_io.h"

namespace sim {
namespace {
constexpr int kKeyLength = 4;
constexpr uint8_t kFloatingBus = 0xFF;
constexpr uint8_t kUnmodelledRegisterValue = 0x00;
}  // namespace

SuperIo::SuperIo(const SuperIoConfig& config, ViolationLog* log)
    : present_(config.indexPort != kNoSuperIo),
      indexPort_(config.indexPort),
      chipId_(config.chipId),
      keyLastByte_(config.indexPort == SioIndexPort2E ? SioEntryKeyLastFor2E : SioEntryKeyLastOther),
      log_(*log),
      banks_{{config.bramBase[0], config.bram[0]}, {config.bramBase[1], config.bram[1]}} {}

bool SuperIo::Decodes(uint16_t port) const {
  if (!present_) return false;
  return port == indexPort_ || port == indexPort_ + 1 || (bramActive_ && BankAt(port) >= 0);
}

uint8_t SuperIo::Read(uint16_t port) {
  if (port == indexPort_) return configMode_ ? register_ : kFloatingBus;
  if (port == indexPort_ + 1) return configMode_ ? ReadRegister() : kFloatingBus;
  // BankAt gives -1 for a foreign port, which must not be used as an index, so the port must have
  // passed Decodes.
  BramBank& bank = banks_[BankAt(port)];
  return port == bank.base ? bank.index : bank.bytes[bank.index];
}

void SuperIo::Write(uint16_t port, uint8_t value) {
  if (port == indexPort_) {
    WriteIndex(value);
    return;
  }
  if (port == indexPort_ + 1) {
    if (configMode_) WriteRegister(value);
    return;
  }
  BramBank& bank = banks_[BankAt(port)];
  if (port == bank.base) {
    bank.index = value;
  } else {
    bank.bytes[bank.index] = value;
  }
}

void SuperIo::WriteIndex(uint8_t value) {
  if (configMode_) {
    register_ = value;
    return;
  }
  // The first three bytes come from the shared key, the fourth depends on the index port.
  const uint8_t expected = keyBytesMatched_ < kKeyLength - 1 ? SioEntryKey[keyBytesMatched_] : keyLastByte_;
  if (value != expected) {
    // A wrong byte may itself begin the key again.
    keyBytesMatched_ = value == SioEntryKey[0] ? 1 : 0;
    return;
  }
  if (++keyBytesMatched_ == kKeyLength) {
    // Starting from zero makes the whole key necessary again after an exit.
    keyBytesMatched_ = 0;
    configMode_ = true;
  }
}

uint8_t SuperIo::ReadRegister() {
  const bool bramSelected = logicalDevice_ == SioBramLogicalDevice;
  switch (register_) {
    case SioRegConfigControl:
      return 0x00;
    case SioRegLogicalDevice:
      return logicalDevice_;
    case SioRegChipIdHigh:
      return static_cast<uint8_t>(chipId_ >> 8);
    case SioRegChipIdLow:
      return static_cast<uint8_t>(chipId_);
    case SioRegActivate:
      if (bramSelected) return bramActive_ ? SioActivate : 0x00;
      break;
    default:
      if (const BramBank* bank = BankOfBaseRegister()) {
        // The odd register of a pair holds the low byte: a base of 0x1234 reads as 0x12, then
        // 0x34.
        const bool lowByte = (register_ & 1) != 0;
        return static_cast<uint8_t>(lowByte ? bank->base : bank->base >> 8);
      }
      break;
  }
  log_.Record("sio: register " + HexByte(register_) + " of logical device " + HexByte(logicalDevice_) +
              " is not modelled; read as " + HexByte(kUnmodelledRegisterValue));
  return kUnmodelledRegisterValue;
}

void SuperIo::WriteRegister(uint8_t value) {
  switch (register_) {
    case SioRegConfigControl:
      if (value == SioConfigExit) {
        configMode_ = false;
        return;
      }
      break;
    case SioRegLogicalDevice:
      logicalDevice_ = value;
      return;
    case SioRegActivate:
      if (logicalDevice_ == SioBramLogicalDevice) {
        // Only the activate bit counts; from here Decodes gains or loses the bank ports, whose
        // bytes and indexes are kept.
        bramActive_ = (value & SioActivate) != 0;
        return;
      }
      break;
    default:
      break;
  }
  // Base registers can be read but not changed, so writes to them are recorded here as well.
  log_.Record("sio: write of " + HexByte(value) + " to register " + HexByte(register_) + " of logical device " +
              HexByte(logicalDevice_) + " not taken");
}

int SuperIo::BankAt(uint16_t port) const {
  for (int bank = 0; bank < 2; ++bank) {
    // If both banks shared a port, bank 0 would answer.
    if (port == banks_[bank].base || port == banks_[bank].base + 1) return bank;
  }
  return -1;
}

const SuperIo::BramBank* SuperIo::BankOfBaseRegister() const {
  // Register numbers mean different things per logical device, so the base registers count only
  // with the BRAM selected.
  if (logicalDevice_ != SioBramLogicalDevice) return nullptr;
  if (register_ == SioRegBramBank0Base || register_ == SioRegBramBank0Base + 1) return &banks_[0];
  if (register_ == SioRegBramBank1Base || register_ == SioRegBramBank1Base + 1) return &banks_[1];
  return nullptr;
}

}  // namespace sim
