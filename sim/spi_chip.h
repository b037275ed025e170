#pragma once
// A SPI NOR flash chip as a byte state machine. Chip select low starts a command, every
// byte clocked while it is low belongs to it, and the command acts when chip select goes
// high again. Like the silicon, the chip refuses what it must not do (writes without the
// write-enable latch, writes into protected flash, anything but a status read while
// busy) and the simulator records each refusal.
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "protocol/spi_nor.h"
#include "sim/chip_models.h"
#include "sim/notebook.h"
#include "sim/violation_log.h"

namespace sim {

// Any block-protect bit (SpiStatusProtectAll) set protects the whole array. Chips come up
// protected, so a flasher that forgets to lift protection is caught.
constexpr uint8_t kStatusAtPowerOn = SpiStatusProtectAll;

class SpiChip {
 public:
  // The chip works on *storage (its size is the flash size; addresses wrap at it).
  SpiChip(const NotebookConfig& config, std::vector<uint8_t>* storage, ViolationLog* log);

  void Select(uint64_t nowUs);
  // One byte each way: the chip takes mosi and answers with the byte it shifts out.
  uint8_t Exchange(uint8_t mosi, uint64_t nowUs);
  void Deselect(uint64_t nowUs);

  bool Selected() const { return selected_; }
  uint8_t Status(uint64_t nowUs) const;
  // Busy time of every erase, program and status write so far at the configured times,
  // also when instant-flash let them finish at once.
  uint64_t BusyTotalUs() const { return busyTotalUs_; }
  // Runs after every erase and program step changed the array, with the bytes it covers
  // (a range inside the flash; one that wraps at its end comes in two).
  void SetArrayWriteHandler(std::function<void(uint32_t first, uint32_t count)> handler) {
    onArrayWrite_ = std::move(handler);
  }

 private:
  void Begin(uint8_t opcode);
  uint8_t Continue(uint32_t index, uint8_t mosi, uint64_t nowUs);
  void Act(uint64_t nowUs);
  void WriteStatus(uint64_t nowUs);
  void Erase(uint32_t size, BusyKind kind, uint64_t nowUs);
  void ProgramPage(uint64_t nowUs);
  void ProgramAaiStep(uint64_t nowUs);
  bool Supports(uint8_t opcode) const;
  bool AddressComplete();
  bool MayWriteArray();
  void Refuse(const std::string& why);
  void StartBusy(BusyKind kind, bool clearsWriteEnable, bool worksOnArray, uint64_t nowUs);
  void Refresh(uint64_t nowUs);
  void ProgramByte(uint32_t address, uint8_t value);
  void ReportWrite(uint32_t first, uint32_t count);
  uint32_t Wrap(uint64_t address) const;
  uint32_t AaiWidth() const;

  const ChipTraits& traits_;
  const Faults faults_;
  const bool instant_;
  const std::array<uint8_t, 4> jedecAnswer_;
  std::array<uint32_t, kBusyKindCount> busyUs_;
  std::vector<uint8_t>& storage_;
  ViolationLog& log_;
  std::function<void(uint32_t, uint32_t)> onArrayWrite_;

  uint8_t protectBits_ = kStatusAtPowerOn & SpiStatusProtectAll;
  bool writeEnabled_ = false;
  bool busy_ = false;
  uint64_t busyUntilUs_ = 0;
  uint64_t busyTotalUs_ = 0;
  bool writeEnableClearsWhenIdle_ = false;
  bool aaiMode_ = false;
  uint32_t aaiAddress_ = 0;
  uint8_t lastCommand_ = 0;  // last opcode other than a status read, for the 0x50 rule

  // The command under way while chip select is low.
  bool selected_ = false;
  uint32_t clocked_ = 0;
  uint8_t opcode_ = 0;
  bool refused_ = false;
  uint32_t address_ = 0;
  uint8_t data_[2] = {0, 0};
  uint32_t dataCount_ = 0;
  std::vector<uint8_t> pageLatch_;
};

}  // namespace sim
