// What the chip refuses (writes without the latch, writes into protected flash, status
// writes in the wrong order, commands while busy) and how long it stays busy.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "notebook_fixture.h"
#include "platform/os/clock.h"
#include "protocol/spi_nor.h"
#include "sim/chip_models.h"
#include "sim/spi_chip.h"

namespace simtest {
namespace {

using sim::ChipModel;

struct RefusalCase {
  const char* what;
  ChipModel model;
  bool unprotectFirst;
  std::function<void(FollowHost&)> act;
  const char* violation;  // a part of the recorded text
};

const RefusalCase kRefusals[] = {
    {"page program without write enable", ChipModel::GenericJedec, true,
     [](FollowHost& h) { h.Command(0x02, {0x00, 0x10, 0x00, 0x00}); }, "0x02 without write enable"},
    {"erase without write enable", ChipModel::GenericJedec, true,
     [](FollowHost& h) { h.Command(0xD8, {0x00, 0x00, 0x00}); }, "0xD8 without write enable"},
    {"erase of protected flash", ChipModel::MacronixPage, false,
     [](FollowHost& h) {
       h.WriteEnable();
       h.Command(0xD8, {0x00, 0x00, 0x00});
     },
     "0xD8 on protected flash"},
    {"page program into protected flash", ChipModel::MacronixSmallPage, false,
     [](FollowHost& h) {
       h.WriteEnable();
       h.Command(0x02, {0x00, 0x10, 0x00, 0x00});
     },
     "0x02 on protected flash"},
    {"auto-address-increment without write enable", ChipModel::SstJedec, true,
     [](FollowHost& h) { h.Command(0xAD, {0x00, 0x10, 0x00, 0x00, 0x00}); }, "0xAD without write enable"},
    {"status write without write enable", ChipModel::GenericJedec, false,
     [](FollowHost& h) { h.WriteStatus(0x00, false); }, "status write without write enable"},
    {"SST status write without 0x50", ChipModel::SstLegacy, false,
     [](FollowHost& h) {
       h.WriteEnable();
       h.WriteStatus(0x00, false);
     },
     "not preceded by 0x50"},
    {"SST status write with another command after 0x50", ChipModel::SstJedec, false,
     [](FollowHost& h) {
       h.WriteEnable();
       h.Command(0x50);
       h.Command(0x9F, {}, 1);
       h.WriteStatus(0x00, false);
     },
     "not preceded by 0x50"},
    {"0x50 on a part that does not know it", ChipModel::GenericJedec, false,
     [](FollowHost& h) { h.Command(0x50); }, "unsupported opcode 0x50"},
};

class ChipRefusalTest : public NotebookTest {};

TEST_F(ChipRefusalTest, RefusedCommandsChangeNothingAndAreRecorded) {
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.what);
    sim::NotebookConfig config;
    config.chip = c.model;
    Boot(config);
    // Neither erased nor programmed, so both would show.
    std::fill(notebook().Flash().begin(), notebook().Flash().end(), 0x5A);
    if (c.unprotectFirst) host().Unprotect(sim::TraitsOf(c.model).statusWriteNeedsEwsr);
    const uint8_t statusBefore = host().ReadStatus() & SpiStatusProtectAll;
    c.act(host());
    ASSERT_TRUE(host().WaitReady());
    EXPECT_EQ(host().ReadStatus() & SpiStatusProtectAll, statusBefore);
    EXPECT_EQ(std::count(notebook().Flash().begin(), notebook().Flash().end(), 0x5A),
              static_cast<std::ptrdiff_t>(notebook().Flash().size()));
    ASSERT_EQ(notebook().Violations().size(), 1u);
    EXPECT_NE(notebook().Violations()[0].find(c.violation), std::string::npos) << notebook().Violations()[0];
  }
}

TEST_F(ChipRefusalTest, ChipsStartProtected) {
  for (ChipModel model : sim::AllChipModels()) {
    sim::NotebookConfig config;
    config.chip = model;
    Boot(config);
    EXPECT_EQ(host().ReadStatus(), sim::kStatusAtPowerOn) << sim::ChipModelName(model);
  }
}

TEST_F(ChipRefusalTest, SstStatusWriteTakesStatusReadsBetween0x50AndTheWrite) {
  sim::NotebookConfig config;
  config.chip = ChipModel::SstJedec;
  Boot(config);
  host().WriteEnable();
  host().Command(0x50);
  host().ReadStatus();
  host().ReadStatus();
  host().Command(0x01, {0x00});
  ASSERT_TRUE(host().WaitReady());
  EXPECT_EQ(host().ReadStatus(), 0x00);
  EXPECT_TRUE(notebook().Violations().empty());
}

// Busy times are checked on a clock that only the test moves.
class ChipBusyTest : public NotebookTest {
 protected:
  void BootStill(sim::NotebookConfig config) {
    config.accessCostUs = 0;
    config.ecTakeDelayUs = 0;  // no time passes but the test's, so the EC and the 8042 must be instant
    config.ecAnswerDelayUs = 0;
    config.kbcTakeDelayUs = 0;
    Boot(config);
    host().WriteEnable();
    host().WriteStatus(0x00, sim::TraitsOf(config.chip).statusWriteNeedsEwsr);
    os::AdvanceVirtualClockUs(1000000);  // past any status write
    EXPECT_EQ(host().ReadStatus(), 0x00);
  }
};

struct BusyCase {
  const char* what;
  ChipModel model;
  std::function<void(FollowHost&)> act;  // write enable and one operation
  bool latchAfter;
  uint32_t typicalUs;  // the part's datasheet typical time
};

const BusyCase kBusyCases[] = {
    {"1 KB sector erase", ChipModel::JedecFF, [](FollowHost& h) { h.Command(0xD7, {0, 0, 0}); }, false, 25000},
    {"32 KB block erase", ChipModel::SstLegacy, [](FollowHost& h) { h.Command(0x52, {0, 0, 0}); }, false, 18000},
    {"64 KB block erase", ChipModel::GenericJedec, [](FollowHost& h) { h.Command(0xD8, {0, 0, 0}); }, false,
     200000},
    {"page program", ChipModel::GenericJedec, [](FollowHost& h) { h.Command(0x02, {0, 0, 0, 0x12}); }, false, 1000},
    {"status write", ChipModel::GenericJedec, [](FollowHost& h) { h.Command(0x01, {0x0C}); }, false, 10000},
    {"auto-address-increment step", ChipModel::SstJedec, [](FollowHost& h) { h.Command(0xAD, {0, 0, 0, 1, 2}); },
     true, 7},
};

// Where a busy time comes from, and what it then is, given the part's typical time.
struct TimingCase {
  const char* what;
  std::function<void(sim::NotebookConfig&)> configure;
  std::function<uint32_t(uint32_t typicalUs)> expectedUs;
};

const TimingCase kTimings[] = {
    {"datasheet typical", [](sim::NotebookConfig&) {}, [](uint32_t typical) { return typical; }},
    {"the machine's own time",
     [](sim::NotebookConfig& c) { c.busyTimes.fill(4321); },
     [](uint32_t) { return 4321u; }},
    // Four times typical: slow, and still inside the flasher's status poll limit.
    {"slow flash", [](sim::NotebookConfig& c) { c.faults.slowFlash = true; },
     [](uint32_t typical) { return 4 * typical; }},
};

TEST_F(ChipBusyTest, BusyLastsItsTimeThenTheLatchClearsUnlessInAaiMode) {
  for (const TimingCase& timing : kTimings) {
    for (const BusyCase& c : kBusyCases) {
      SCOPED_TRACE(std::string(timing.what) + ", " + c.what);
      sim::NotebookConfig config;
      config.chip = c.model;
      timing.configure(config);
      const uint32_t busyUs = timing.expectedUs(c.typicalUs);
      ASSERT_GT(busyUs, 1u);
      BootStill(config);
      host().WriteEnable();
      c.act(host());
      EXPECT_EQ(host().ReadStatus() & 0x03, 0x03);
      os::AdvanceVirtualClockUs(busyUs - 1);
      EXPECT_EQ(host().ReadStatus() & 0x03, 0x03);
      os::AdvanceVirtualClockUs(1);
      EXPECT_EQ(host().ReadStatus() & 0x03, c.latchAfter ? 0x02 : 0x00);
      EXPECT_TRUE(notebook().Violations().empty());
    }
  }
}

// The ranges a datasheet gives, so a table typo (a factor of 1000) shows.
TEST_F(ChipBusyTest, TypicalTimesOfEveryChipLieInTheirDatasheetRanges) {
  struct Range {
    sim::BusyKind kind;
    uint32_t lowUs, highUs;
  };
  const Range ranges[] = {
      {sim::BusyKind::SectorErase1K, 10000, 100000}, {sim::BusyKind::BlockErase32K, 10000, 500000},
      {sim::BusyKind::BlockErase64K, 10000, 1000000}, {sim::BusyKind::PageProgram, 300, 3000},
      {sim::BusyKind::AaiStep, 5, 30},                {sim::BusyKind::StatusWrite, 5000, 40000},
  };
  for (ChipModel model : sim::AllChipModels()) {
    const sim::ChipTraits& traits = sim::TraitsOf(model);
    const bool has[] = {traits.sectorErase1K,  traits.blockErase32K,       traits.blockErase64K,
                        traits.pageSize != 0, traits.aai != sim::AaiKind::None, true};
    for (const Range& range : ranges) {
      const size_t kind = static_cast<size_t>(range.kind);
      SCOPED_TRACE(std::string(traits.name) + " busy kind " + std::to_string(kind));
      if (!has[kind]) {
        EXPECT_EQ(traits.typicalBusyUs[kind], 0u) << "a time for an operation the part lacks";
        continue;
      }
      EXPECT_GE(traits.typicalBusyUs[kind], range.lowUs);
      EXPECT_LE(traits.typicalBusyUs[kind], range.highUs);
    }
  }
}

TEST_F(ChipBusyTest, InstantFlashIsNeverSeenBusyButStillDropsTheLatch) {
  for (const BusyCase& c : kBusyCases) {
    SCOPED_TRACE(c.what);
    sim::NotebookConfig config;
    config.chip = c.model;
    config.instantFlash = true;
    Boot(config);
    host().WriteEnable();
    host().WriteStatus(0x00, sim::TraitsOf(c.model).statusWriteNeedsEwsr);
    EXPECT_EQ(host().ReadStatus(), 0x00);
    host().WriteEnable();
    c.act(host());
    EXPECT_EQ(host().ReadStatus() & 0x03, c.latchAfter ? 0x02 : 0x00);
    EXPECT_TRUE(notebook().Violations().empty());
  }
}

TEST_F(ChipBusyTest, OnlyStatusReadsAreTakenWhileBusy) {
  sim::NotebookConfig config;
  config.chip = ChipModel::GenericJedec;
  BootStill(config);
  host().WriteEnable();
  host().Command(0xD8, {0, 0, 0});
  EXPECT_EQ(host().Command(0x9F, {}, 2), std::vector<uint8_t>({0xFF, 0xFF}));
  host().Command(0x04);
  ASSERT_EQ(notebook().Violations().size(), 2u);
  EXPECT_NE(notebook().Violations()[0].find("0x9F while busy"), std::string::npos);
  EXPECT_NE(notebook().Violations()[1].find("0x04 while busy"), std::string::npos);
  EXPECT_EQ(host().ReadStatus() & 0x03, 0x03) << "the refused write disable left the latch set";
}

}  // namespace
}  // namespace simtest
