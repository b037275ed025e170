// Erase granularity, page program, auto-address-increment programming and reads, per
// chip model.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "notebook_fixture.h"
#include "sim/chip_models.h"

namespace simtest {
namespace {

using sim::ChipModel;

class ChipProgramTest : public NotebookTest {
 protected:
  // Flash mode, the whole flash set to `fill` and protection lifted.
  void BootUnprotected(ChipModel model, uint8_t fill) {
    sim::NotebookConfig config;
    config.chip = model;
    Boot(config);
    std::fill(notebook().Flash().begin(), notebook().Flash().end(), fill);
    host().Unprotect(sim::TraitsOf(model).statusWriteNeedsEwsr);
  }

  // First address in [from, to) whose byte differs from `value`, or -1.
  int64_t FirstNotEqual(uint32_t from, uint32_t to, uint8_t value) {
    const auto& flash = notebook().Flash();
    const auto it = std::find_if(flash.begin() + from, flash.begin() + to, [&](uint8_t b) { return b != value; });
    return it == flash.begin() + to ? -1 : it - flash.begin();
  }
};

struct EraseCase {
  ChipModel model;
  uint8_t opcode;
  uint32_t size;  // 0: the model does not know the opcode
};

const EraseCase kEraseCases[] = {
    {ChipModel::JedecFF, 0xD7, 0x400},          {ChipModel::JedecFF, 0xD8, 0},
    {ChipModel::SstJedec, 0xD8, 0x10000},       {ChipModel::SstJedec, 0x52, 0},
    {ChipModel::SstLegacy, 0x52, 0x8000},       {ChipModel::SstLegacy, 0xD8, 0},
    {ChipModel::LegacyOther, 0xD8, 0x10000},    {ChipModel::MacronixSmallPage, 0xD8, 0x10000},
    {ChipModel::MacronixPage, 0xD8, 0x10000},   {ChipModel::GenericJedec, 0xD8, 0x10000},
    {ChipModel::GenericJedec, 0xD7, 0},
};

TEST_F(ChipProgramTest, EraseClearsExactlyTheAlignedBlock) {
  const uint32_t address = 0x02ABCD;
  for (const EraseCase& c : kEraseCases) {
    SCOPED_TRACE(std::string(sim::ChipModelName(c.model)) + " opcode " + std::to_string(c.opcode));
    BootUnprotected(c.model, 0x00);
    host().Erase(c.opcode, address);
    const uint32_t flashSize = static_cast<uint32_t>(notebook().Flash().size());
    if (c.size == 0) {
      EXPECT_EQ(FirstNotEqual(0, flashSize, 0x00), -1);
      ASSERT_EQ(notebook().Violations().size(), 1u);
      EXPECT_NE(notebook().Violations()[0].find("unsupported"), std::string::npos);
      continue;
    }
    const uint32_t first = address / c.size * c.size;
    EXPECT_EQ(FirstNotEqual(0, first, 0x00), -1);
    EXPECT_EQ(FirstNotEqual(first, first + c.size, 0xFF), -1);
    EXPECT_EQ(FirstNotEqual(first + c.size, flashSize, 0x00), -1);
    EXPECT_TRUE(notebook().Violations().empty());
  }
}

struct PageCase {
  ChipModel model;
  uint32_t pageSize;  // 0: no page program
};

const PageCase kPageCases[] = {
    {ChipModel::LegacyOther, 256}, {ChipModel::MacronixSmallPage, 32}, {ChipModel::MacronixPage, 256},
    {ChipModel::GenericJedec, 256}, {ChipModel::JedecFF, 0},            {ChipModel::SstJedec, 0},
    {ChipModel::SstLegacy, 0},
};

TEST_F(ChipProgramTest, PageProgramWrapsWithinItsPage) {
  const uint32_t pageBase = 0x010400;
  for (const PageCase& c : kPageCases) {
    SCOPED_TRACE(sim::ChipModelName(c.model));
    BootUnprotected(c.model, 0xFF);
    // Starts two bytes before the page end: the last two land at the page start.
    host().PageProgram(pageBase + (c.pageSize == 0 ? 0 : c.pageSize - 2), {0x11, 0x22, 0x33, 0x44});
    const auto& flash = notebook().Flash();
    if (c.pageSize == 0) {
      EXPECT_EQ(FirstNotEqual(0, static_cast<uint32_t>(flash.size()), 0xFF), -1);
      EXPECT_EQ(notebook().Violations().size(), 1u);
      continue;
    }
    EXPECT_EQ(flash[pageBase + c.pageSize - 2], 0x11);
    EXPECT_EQ(flash[pageBase + c.pageSize - 1], 0x22);
    EXPECT_EQ(flash[pageBase], 0x33);
    EXPECT_EQ(flash[pageBase + 1], 0x44);
    EXPECT_EQ(FirstNotEqual(pageBase + 2, pageBase + c.pageSize - 2, 0xFF), -1);
    EXPECT_EQ(flash[pageBase + c.pageSize], 0xFF);
    EXPECT_TRUE(notebook().Violations().empty());
  }
}

TEST_F(ChipProgramTest, ProgramOnlyClearsBits) {
  BootUnprotected(ChipModel::GenericJedec, 0xFF);
  notebook().Flash()[0x100] = 0xF0;
  host().PageProgram(0x100, {0x3C, 0xFF});
  EXPECT_EQ(notebook().Flash()[0x100], 0x30);
  EXPECT_EQ(notebook().Flash()[0x101], 0xFF);
}

struct AaiCase {
  ChipModel model;
  uint8_t opcode;
  uint32_t width;
};

const AaiCase kAaiCases[] = {
    {ChipModel::JedecFF, 0xAD, 2},
    {ChipModel::SstJedec, 0xAD, 2},
    {ChipModel::SstLegacy, 0xAF, 1},
};

TEST_F(ChipProgramTest, AutoAddressIncrementProgramsConsecutiveBytesUntilWriteDisable) {
  const uint32_t address = 0x030000;
  for (const AaiCase& c : kAaiCases) {
    SCOPED_TRACE(sim::ChipModelName(c.model));
    BootUnprotected(c.model, 0xFF);
    host().WriteEnable();
    // The flasher's order: the first step carries the address; each step is closed by
    // the start of the status poll; a last step without data is closed by the write
    // disable.
    std::vector<uint8_t> expected;
    std::vector<uint8_t> first = AddressBytes(address);
    for (uint32_t i = 0; i < c.width; ++i) first.push_back(static_cast<uint8_t>(0x10 + i));
    expected.insert(expected.end(), first.begin() + 3, first.end());
    host().Command(c.opcode, first, 0, false);
    ASSERT_TRUE(host().WaitReady());
    for (int step = 1; step < 4; ++step) {
      std::vector<uint8_t> data;
      for (uint32_t i = 0; i < c.width; ++i) data.push_back(static_cast<uint8_t>(0x10 * (step + 1) + i));
      expected.insert(expected.end(), data.begin(), data.end());
      host().Command(c.opcode, data, 0, false);
      ASSERT_TRUE(host().WaitReady());
      EXPECT_EQ(host().ReadStatus() & 0x02, 0x02) << "the latch stays set through the sequence";
    }
    host().Command(c.opcode, {}, 0, false);
    host().Command(0x04);
    EXPECT_EQ(host().ReadStatus(), 0x00);

    const auto& flash = notebook().Flash();
    EXPECT_EQ(std::vector<uint8_t>(flash.begin() + address, flash.begin() + address + expected.size()), expected);
    EXPECT_EQ(flash[address + expected.size()], 0xFF);
    EXPECT_TRUE(notebook().Violations().empty());

    // After the write disable a step without an address is not a continuation.
    host().WriteEnable();
    host().Command(c.opcode, std::vector<uint8_t>(c.width, 0x00));
    EXPECT_EQ(flash[address + expected.size()], 0xFF);
    EXPECT_FALSE(notebook().Violations().empty());
  }
}

TEST_F(ChipProgramTest, AutoAddressIncrementModeRefusesOtherCommands) {
  BootUnprotected(ChipModel::SstLegacy, 0xFF);
  notebook().Flash()[0x40] = 0x5A;
  host().WriteEnable();
  host().Command(0xAF, {0x00, 0x00, 0x00, 0x12});
  ASSERT_TRUE(host().WaitReady());
  EXPECT_EQ(host().FastRead(0x40, 1), std::vector<uint8_t>{0xFF});
  ASSERT_EQ(notebook().Violations().size(), 1u);
  EXPECT_NE(notebook().Violations()[0].find("auto-address-increment"), std::string::npos);
  host().Command(0x04);
  EXPECT_EQ(host().FastRead(0x40, 1), std::vector<uint8_t>{0x5A});
}

TEST_F(ChipProgramTest, FastReadGivesConsecutiveBytesWrappingAtTheFlashSize) {
  sim::NotebookConfig config;
  config.flashSize = 0x20000;
  Boot(config);
  auto& flash = notebook().Flash();
  flash[0x1FFFE] = 0xA1;
  flash[0x1FFFF] = 0xA2;
  flash[0] = 0xA3;
  EXPECT_EQ(host().FastRead(0x1FFFE, 3), std::vector<uint8_t>({0xA1, 0xA2, 0xA3}));
  // Address bits above the flash size are ignored.
  EXPECT_EQ(host().FastRead(0x05FFFF, 2), std::vector<uint8_t>({0xA2, 0xA3}));
}

}  // namespace
}  // namespace simtest
