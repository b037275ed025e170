// The Super I/O chip: the entry key on either index port, the configuration registers,
// leaving configuration mode, and the BRAM banks behind their own port pairs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notebook_fixture.h"
#include "protocol/super_io.h"

namespace simtest {
namespace {

constexpr uint16_t kBank0Base = 0x0070;
constexpr uint16_t kBank1Base = 0x0072;

// The tests boot a notebook with known chip contents and drive it through port reads and writes.
// Register and SetRegister reach the registers only while configuration mode is open, so Key has
// to come first; with the mode closed they read 0xFF and change nothing.
class SuperIoTest : public NotebookTest {
 protected:
  sim::Notebook& BootSuperIo(uint16_t indexPort = SioIndexPort2E) {
    sim::NotebookConfig config;
    config.superIo.indexPort = indexPort;
    // Read back as 0x01 from the high ID register and 0x23 from the low one, both distinct from
    // the 0xFF of a port that nothing drives.
    config.superIo.chipId = 0x0123;
    config.superIo.bramBase = {kBank0Base, kBank1Base};
    // The first and last offsets of both banks hold four different values, so a read from the
    // wrong bank or offset shows up.
    config.superIo.bram[0][0x00] = 0x01;
    config.superIo.bram[0][0xFF] = 0x41;
    config.superIo.bram[1][0x00] = 0x56;
    config.superIo.bram[1][0xFF] = 0x37;
    return Boot(config, false);
  }
  // Only the last byte depends on the port. Sending the key while the mode is already open changes
  // no register, because its bytes go to the index port and none to the data port.
  void Key(uint16_t index) {
    for (uint8_t b : SioEntryKey) notebook().Out(index, b);
    notebook().Out(index, index == SioIndexPort2E ? SioEntryKeyLastFor2E : SioEntryKeyLastOther);
  }
  // Leaves reg selected, so a following read of the index port returns it.
  uint8_t Register(uint16_t index, uint8_t reg) {
    notebook().Out(index, reg);
    return notebook().In(index + 1);
  }
  void SetRegister(uint16_t index, uint8_t reg, uint8_t value) {
    notebook().Out(index, reg);
    notebook().Out(index + 1, value);
  }
  // The BRAM read as the flasher does it: the activation, the base lookup, the access,
  // each configuration step with the key and the exit.
  uint8_t FlasherBramRead(uint16_t index, uint8_t baseRegister, uint8_t bramIndex) {
    Key(index);
    SetRegister(index, SioRegLogicalDevice, SioBramLogicalDevice);
    SetRegister(index, SioRegActivate, SioActivate);
    SetRegister(index, SioRegConfigControl, SioConfigExit);
    // The exit just before closed the mode, so the base registers need a fresh key.
    Key(index);
    SetRegister(index, SioRegLogicalDevice, SioBramLogicalDevice);
    // The high byte sits in the first register and the low byte in the next: for bank 0, 0x00 << 8
    // | 0x70 gives 0x0070. Both operands promote to int, so the shift does not lose the high byte.
    const uint16_t base = static_cast<uint16_t>(Register(index, baseRegister) << 8 | Register(index, baseRegister + 1));
    SetRegister(index, SioRegConfigControl, SioConfigExit);
    notebook().Out(base, bramIndex);
    return notebook().In(base + 1);
  }
};

TEST_F(SuperIoTest, OnlyTheWholeKeyForItsIndexPortOpensConfigurationMode) {
  const uint8_t k0 = SioEntryKey[0], k1 = SioEntryKey[1], k2 = SioEntryKey[2];
  const uint8_t last2E = SioEntryKeyLastFor2E, last4E = SioEntryKeyLastOther;
  struct KeyCase {
    const char* what;
    uint16_t index;
    std::vector<uint8_t> written;
    bool opens;
  };
  // A mismatch discards the progress made: after k0, k1, 0x00 the remaining k2 and last byte
  // cannot finish the key. A repeated k0 counts as a new first byte, so k0, k0, k1, k2 and the
  // last byte still open the mode.
  const KeyCase cases[] = {
      {"0x2E key", SioIndexPort2E, {k0, k1, k2, last2E}, true},
      {"0x4E key", SioIndexPort4E, {k0, k1, k2, last4E}, true},
      {"0x4E ending on 0x2E's byte", SioIndexPort4E, {k0, k1, k2, last2E}, false},
      {"0x2E ending on 0x4E's byte", SioIndexPort2E, {k0, k1, k2, last4E}, false},
      {"three bytes", SioIndexPort2E, {k0, k1, k2}, false},
      {"wrong byte inside", SioIndexPort2E, {k0, k1, 0x00, k2, last2E}, false},
      {"wrong byte, then the whole key", SioIndexPort2E, {k0, 0x00, k0, k1, k2, last2E}, true},
      {"first byte twice begins again", SioIndexPort2E, {k0, k0, k1, k2, last2E}, true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Booting again per case keeps one case's key bytes from counting towards the next.
    BootSuperIo(c.index);
    for (uint8_t b : c.written) notebook().Out(c.index, b);
    EXPECT_EQ(Register(c.index, SioRegChipIdHigh), c.opens ? 0x01 : 0xFF);
  }
}

TEST_F(SuperIoTest, OutsideConfigurationModeTheDataPortFloatsAndTakesNothing) {
  BootSuperIo();
  SetRegister(SioIndexPort2E, SioRegLogicalDevice, SioBramLogicalDevice);
  SetRegister(SioIndexPort2E, SioRegActivate, SioActivate);
  EXPECT_EQ(notebook().In(SioIndexPort2E), 0xFF);
  EXPECT_EQ(notebook().In(SioIndexPort2E + 1), 0xFF);
  Key(SioIndexPort2E);
  // Had the keyless write been stored, this would read SioBramLogicalDevice instead of 0x00.
  EXPECT_EQ(Register(SioIndexPort2E, SioRegLogicalDevice), 0x00);
  EXPECT_EQ(notebook().In(kBank0Base + 1), 0xFF) << "the BRAM was never activated";
  EXPECT_TRUE(notebook().Violations().empty());
}

TEST_F(SuperIoTest, ChipIdDeviceSelectActivationAndBaseRegisters) {
  BootSuperIo(SioIndexPort4E);
  Key(SioIndexPort4E);
  EXPECT_EQ(Register(SioIndexPort4E, SioRegChipIdHigh), 0x01);
  EXPECT_EQ(Register(SioIndexPort4E, SioRegChipIdLow), 0x23);
  EXPECT_EQ(notebook().In(SioIndexPort4E), SioRegChipIdLow) << "the index port reads back the register";

  SetRegister(SioIndexPort4E, SioRegLogicalDevice, SioBramLogicalDevice);
  EXPECT_EQ(Register(SioIndexPort4E, SioRegLogicalDevice), SioBramLogicalDevice);
  EXPECT_EQ(Register(SioIndexPort4E, SioRegActivate), 0x00);
  SetRegister(SioIndexPort4E, SioRegActivate, SioActivate);
  EXPECT_EQ(Register(SioIndexPort4E, SioRegActivate), SioActivate);
  // A braced list is evaluated left to right, so the four reads happen in the order written and
  // give 0x0070 and 0x0072, high byte first.
  const std::vector<uint8_t> bases = {
      Register(SioIndexPort4E, SioRegBramBank0Base), Register(SioIndexPort4E, SioRegBramBank0Base + 1),
      Register(SioIndexPort4E, SioRegBramBank1Base), Register(SioIndexPort4E, SioRegBramBank1Base + 1)};
  EXPECT_EQ(bases, std::vector<uint8_t>({0x00, 0x70, 0x00, 0x72}));
  EXPECT_TRUE(notebook().Violations().empty());

  // Another logical device has no BRAM registers; the chip ID stays read-only.
  SetRegister(SioIndexPort4E, SioRegLogicalDevice, 0x05);
  EXPECT_EQ(Register(SioIndexPort4E, SioRegBramBank0Base), 0x00);
  SetRegister(SioIndexPort4E, SioRegChipIdHigh, 0x99);
  EXPECT_EQ(Register(SioIndexPort4E, SioRegChipIdHigh), 0x01);
  // The log was empty before device 0x05 was selected, so both entries come from the accesses
  // after that; the check fixes their number, not their content.
  EXPECT_EQ(notebook().Violations().size(), 2u);
}

TEST_F(SuperIoTest, WritingTwoToRegisterTwoLeavesConfigurationMode) {
  BootSuperIo();
  Key(SioIndexPort2E);
  SetRegister(SioIndexPort2E, SioRegConfigControl, 0x01);
  EXPECT_EQ(Register(SioIndexPort2E, SioRegChipIdLow), 0x23) << "only 0x02 leaves";
  SetRegister(SioIndexPort2E, SioRegConfigControl, SioConfigExit);
  // With the mode closed, the register number written here is just a stray byte ahead of the key,
  // and the Key call below must still open the mode.
  EXPECT_EQ(Register(SioIndexPort2E, SioRegChipIdLow), 0xFF);
  Key(SioIndexPort2E);
  EXPECT_EQ(Register(SioIndexPort2E, SioRegChipIdLow), 0x23) << "the key opens it again";
}

TEST_F(SuperIoTest, BramBanksAnswerAtTheirBasesOnlyWhileActive) {
  struct BankCase {
    int bank;
    uint16_t index;
    uint8_t baseRegister;
    uint16_t base;
    uint8_t atFirst;
    uint8_t atLast;
  };
  // Each bank is paired with a different index port, so two boots cover both banks and both ports.
  for (const BankCase& c : {BankCase{0, SioIndexPort2E, SioRegBramBank0Base, kBank0Base, 0x01, 0x41},
                            BankCase{1, SioIndexPort4E, SioRegBramBank1Base, kBank1Base, 0x56, 0x37}}) {
    SCOPED_TRACE(c.base);
    BootSuperIo(c.index);
    // The flasher reads the chip ID first and leaves configuration mode entered.
    Key(c.index);
    // Only the side effect matters: the mode stays open, so the key that FlasherBramRead sends
    // first arrives in an already open mode.
    Register(c.index, SioRegChipIdHigh);
    EXPECT_EQ(FlasherBramRead(c.index, c.baseRegister, 0x00), c.atFirst);
    EXPECT_EQ(FlasherBramRead(c.index, c.baseRegister, 0xFF), c.atLast);

    // FlasherBramRead has left configuration mode by now, yet the bank still answers, since
    // activation outlasts the exit.
    notebook().Out(c.base, 0x10);
    EXPECT_EQ(notebook().In(c.base), 0x10) << "the index reads back";
    notebook().Out(c.base + 1, 0x66);
    EXPECT_EQ(notebook().Bram(c.bank)[0x10], 0x66) << "BRAM takes writes";

    Key(c.index);
    // No device is selected here: the BRAM device chosen inside FlasherBramRead stays selected
    // across the exit and the new key.
    SetRegister(c.index, SioRegActivate, 0x00);
    // The bank index is still 0x10, where 0x66 was just stored, so 0xFF can only mean that the
    // bank stopped answering.
    EXPECT_EQ(notebook().In(c.base + 1), 0xFF);
    EXPECT_TRUE(notebook().Violations().empty());
  }
}

TEST_F(SuperIoTest, WithoutSuperIoNothingAnswers) {
  BootSuperIo(sim::kNoSuperIo);
  for (uint16_t index : {SioIndexPort2E, SioIndexPort4E}) {
    Key(index);
    EXPECT_EQ(Register(index, SioRegChipIdHigh), 0xFF);
    SetRegister(index, SioRegLogicalDevice, SioBramLogicalDevice);
    SetRegister(index, SioRegActivate, SioActivate);
  }
  // Offset 0x00 of bank 0 is configured as 0x01, so 0xFF shows that the bank is absent as well.
  notebook().Out(kBank0Base, 0x00);
  EXPECT_EQ(notebook().In(kBank0Base + 1), 0xFF);
}

TEST_F(SuperIoTest, AccessesAreTraced) {
  BootSuperIo();
  // Switched on after the boot, so entry 0 is the first key byte.
  notebook().EnableTrace(true);
  FlasherBramRead(SioIndexPort2E, SioRegBramBank0Base, 0xFF);
  const std::vector<sim::PortEvent>& trace = notebook().Trace();
  // The sum is 4 key bytes, 6 accesses for three register writes, 4 key bytes, 2 for the device
  // select, 4 for the two base reads, 2 for the exit and 2 for the BRAM access, which are
  // therefore entries 22 and 23.
  ASSERT_EQ(trace.size(), 24u);
  EXPECT_EQ(trace[0], (sim::PortEvent{true, SioIndexPort2E, SioEntryKey[0]}));
  EXPECT_EQ(trace[17], (sim::PortEvent{false, SioIndexPort2E + 1, 0x00}));
  EXPECT_EQ(trace[19], (sim::PortEvent{false, SioIndexPort2E + 1, 0x70}));
  EXPECT_EQ(trace[22], (sim::PortEvent{true, kBank0Base, 0xFF}));
  EXPECT_EQ(trace[23], (sim::PortEvent{false, kBank0Base + 1, 0x41}));
  EXPECT_EQ(notebook().CountersFor(kBank0Base + 1).reads, 1u);
}

}  // namespace
}  // namespace simtest
