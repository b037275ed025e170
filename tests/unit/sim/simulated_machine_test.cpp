// A machine from its file: the flash contents come from their file and go back to it
// when the EC leaves flash mode and when the machine closes, and so does its state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "follow_host.h"
#include "protocol/ec_channel.h"
#include "protocol/spi_nor.h"
#include "sim/flash_contents_file.h"
#include "sim/simulated_machine.h"
#include "temp_dir.h"

namespace simtest {
namespace {

// Opens a machine from a file in a temporary folder, works its notebook through a FollowHost, and
// then reads the files on disk to see what was written back and when. The host works on the
// notebook the machine owns, so it must not be used once the machine is reset. Resetting the
// pointer is how a test closes a machine, and it has to come before the read that checks what
// closing wrote.
std::string ReadText(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

class SimulatedMachineTest : public ::testing::Test {
 protected:
  std::unique_ptr<sim::SimulatedMachine> Open(const std::string& machineText) {
    // Each call overwrites the same machine file, while the flash file beside it stays, so a test
    // can open its machine again on the contents it left.
    WriteTextFile(dir_.Path("notebook.machine"), machineText);
    std::string error;
    auto machine = sim::SimulatedMachine::Open(dir_.Path("notebook.machine"), &error);
    // This check does not stop the test and the pointer returned may be null, so callers assert it
    // before use.
    EXPECT_TRUE(machine) << error;
    return machine;
  }
  // Unprotects the chip and programs a byte through follow mode.
  static void ProgramByte(FollowHost& host, uint32_t address, uint8_t value) {
    host.Unprotect(false);
    host.PageProgram(address, {value});
  }

  TempDir dir_;
};

TEST_F(SimulatedMachineTest, FlashContentsComeFromTheirFile) {
  std::vector<uint8_t> contents(0x10000, 0xFF);
  contents[0x1234] = 0x42;
  std::string error;
  // Has to be saved before the machine opens, since a missing flash file would be created erased.
  ASSERT_TRUE(sim::SaveFlashContents(dir_.Path("flash.bin"), contents, &error));
  auto machine = Open("chip=macronix-page\nflash-size=0x10000\nflash-file=flash.bin\nec-command-port=0x66\n");
  ASSERT_TRUE(machine);
  EXPECT_EQ(machine->notebook().Flash(), contents);
  EXPECT_EQ(machine->notebook().Config().chip, sim::ChipModel::MacronixPage);
  EXPECT_EQ(machine->notebook().Config().ecCommandPort, 0x66);
}

TEST_F(SimulatedMachineTest, LeavingFlashModeAndClosingWriteTheFlashBack) {
  auto machine = Open("flash-size=0x10000\nflash-file=flash.bin\n");
  ASSERT_TRUE(machine);
  EXPECT_EQ(ReadBytes(dir_.Path("flash.bin")), std::vector<uint8_t>(0x10000, 0xFF));

  FollowHost host(machine->notebook());
  ASSERT_EQ(host.EnterFlashMode(), FlashModeAck);
  ProgramByte(host, 0x0100, 0x11);
  // The byte is in the simulated chip by now, but the file still has its old contents.
  EXPECT_EQ(ReadBytes(dir_.Path("flash.bin"))[0x0100], 0xFF) << "not before flash mode ends";
  host.SendEnd(sim::NotebookConfig{}.flashEndCommand);
  EXPECT_EQ(ReadBytes(dir_.Path("flash.bin"))[0x0100], 0x11);

  ASSERT_EQ(host.EnterFlashMode(), FlashModeAck);
  ProgramByte(host, 0x0200, 0x22);
  // Closed with flash mode still on, so this write cannot come from leaving it.
  machine.reset();
  EXPECT_EQ(ReadBytes(dir_.Path("flash.bin"))[0x0200], 0x22);
}

// Written through, each erase and program step is in the file as soon as it acted, with the
// EC still in flash mode: a program ended from outside leaves what it wrote.
TEST_F(SimulatedMachineTest, WrittenThroughEachEraseAndProgramIsInTheFileAtOnce) {
  struct WriteCase {
    const char* what;
    const char* chip;
    uint8_t fill;  // the file before: what the step must change
    std::function<void(FollowHost&)> write;
    uint32_t first;
    std::vector<uint8_t> bytes;
  };
  const WriteCase cases[] = {
      {"block erase", "generic-jedec", 0x00, [](FollowHost& h) { h.Erase(SpiOpEraseBlock, 0x10000); }, 0x10000,
       std::vector<uint8_t>(sim::kBankSize, 0xFF)},
      {"page program", "generic-jedec", 0xFF, [](FollowHost& h) { h.PageProgram(0x10100, {0x11, 0x22}); }, 0x10100,
       {0x11, 0x22}},
      {"auto-address-increment steps", "sst-jedec", 0xFF,
       [](FollowHost& h) {
         h.WriteEnable();
         // From the last byte: the first step wraps to the flash's first byte.
         h.Command(SpiOpAaiWord, {0x01, 0xFF, 0xFF, 0x33, 0x44});
         ASSERT_TRUE(h.WaitReady());
         h.Command(SpiOpAaiWord, {0x55, 0x66});
         ASSERT_TRUE(h.WaitReady());
         h.Command(SpiOpWriteDisable);
       },
       0x1FFFF, {0x33, 0x44, 0x55, 0x66}},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const std::vector<uint8_t> before(0x20000, c.fill);
    ASSERT_TRUE(sim::SaveFlashContents(dir_.Path("flash.bin"), before, &error));
    auto machine = Open(std::string("chip=") + c.chip + "\nflash-size=0x20000\nflash-file=flash.bin\n" +
                        "flash-written-through=1\n");
    ASSERT_TRUE(machine);
    FollowHost host(machine->notebook());
    ASSERT_EQ(host.EnterFlashMode(), FlashModeAck);
    host.Unprotect(c.chip == std::string("sst-jedec"));
    c.write(host);
    ASSERT_TRUE(machine->notebook().Violations().empty()) << machine->notebook().Violations()[0];
    std::vector<uint8_t> expected = before;
    for (size_t i = 0; i < c.bytes.size(); ++i) expected[(c.first + i) % expected.size()] = c.bytes[i];
    const std::vector<uint8_t> file = ReadBytes(dir_.Path("flash.bin"));
    ASSERT_EQ(file.size(), expected.size());
    EXPECT_TRUE(file == expected) << "first difference at offset "
                                  << std::mismatch(file.begin(), file.end(), expected.begin()).first - file.begin();
  }
}

TEST_F(SimulatedMachineTest, ClosingWritesTheStateAProgramLeftBehind) {
  const std::string machineText = "flash-size=0x40000\nflash-file=flash.bin\nstate-file=state.txt\n";
  auto machine = Open(machineText);
  ASSERT_TRUE(machine);
  FollowHost host(machine->notebook());
  ASSERT_EQ(host.EnterFlashMode(), FlashModeAck);
  // Sent without Unprotect, so the chip refuses it and records the one violation expected below.
  host.PageProgram(0x0100, {0x11});  // the chip powers on protected
  // Copied, because the notebook goes away with the machine before the text is compared.
  const std::vector<std::string> violations = machine->notebook().Violations();
  ASSERT_EQ(violations.size(), 1u);
  // Banks are 0x10000 bytes: 0x20100 lies in bank 2, and 0x0FFFF is still in bank 0. Counting it
  // one too far would add bank 1 to the list.
  ProgramByte(host, 0x20100, 0x22);
  host.PageProgram(0x0FFFF, {0x33});  // the last byte of bank 0
  ASSERT_TRUE(host.WaitReady());
  machine.reset();
  // No end command was sent, so flash mode is still on and the keyboard is still off, as
  // EnterFlashMode left it. Both protection fields are zero after Unprotect.
  EXPECT_EQ(ReadText(dir_.Path("state.txt")),
            "flash-mode=1\nkeyboard-enabled=0\nstatus-register=0x00\nprotect-bits=0x00\nchanged-banks=0,2\n"
            "violations=1\nviolation=" +
                violations[0] + "\n");

  // The second session loads the bytes the first one programmed and takes them as its starting
  // point, so no bank has changed. Status, keyboard and violations are not carried over.
  machine = Open(machineText);
  ASSERT_TRUE(machine);
  machine.reset();
  EXPECT_EQ(ReadText(dir_.Path("state.txt")),
            "flash-mode=0\nkeyboard-enabled=1\nstatus-register=0x0C\nprotect-bits=0x0C\nchanged-banks=none\n"
            "violations=0\n")
      << "banks count as changed against the flash the machine opened with";
}

// A program that ended with the EC in flash mode leaves it there for the next one, when the
// machine keeps flash mode between programs; only the end command brings the EC back.
TEST_F(SimulatedMachineTest, FlashModeLeftByOneProgramIsThereForTheNextWhenKept) {
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "kept" : "not kept");
    const std::string machineText = std::string("flash-size=0x10000\nflash-file=flash.bin\nstate-file=state.txt\n") +
                                    (kept ? "flash-mode-kept=1\n" : "");
    auto machine = Open(machineText);
    ASSERT_TRUE(machine);
    FollowHost(machine->notebook()).EnterFlashMode();
    ASSERT_TRUE(machine->notebook().InFlashMode());
    machine.reset();
    machine = Open(machineText);
    ASSERT_TRUE(machine);
    EXPECT_EQ(machine->notebook().InFlashMode(), kept);
    FollowHost(machine->notebook()).SendEnd(sim::NotebookConfig{}.flashEndCommand);
    EXPECT_FALSE(machine->notebook().InFlashMode());
    machine.reset();
    machine = Open(machineText);
    EXPECT_FALSE(machine->notebook().InFlashMode());
  }
}

TEST_F(SimulatedMachineTest, OnOpenTheEcStartsTheFirmwareItsFlashHolds) {
  std::vector<uint8_t> contents(0x10000, 0xFF);
  contents[0x8000] = 0x02;
  contents[0x8001] = 0x05;
  std::string error;
  ASSERT_TRUE(sim::SaveFlashContents(dir_.Path("flash.bin"), contents, &error));
  // ec-space first sets 0xA0 to 0xA2 to 1, 10 and 7. The two flash bytes from 0x8000 then replace
  // the first two with 2 and 5, so the copy has to run after the settings.
  auto machine = Open("flash-size=0x10000\nflash-file=flash.bin\nec-space=0xA0 1 10 7\n"
                      "ec-space-from-flash=0x8000 2 0xA0\n");
  ASSERT_TRUE(machine);
  const sim::ByteSpace& space = machine->notebook().EcSpace();
  EXPECT_EQ(space[0xA0], 0x02);
  EXPECT_EQ(space[0xA1], 0x05);
  EXPECT_EQ(space[0xA2], 7) << "bytes outside the copy keep their setting";
}

TEST_F(SimulatedMachineTest, UnusableFilesGiveNoMachine) {
  struct BadCase {
    const char* what;
    std::string machineText;
    std::string error;
  };
  std::string error;
  ASSERT_TRUE(sim::SaveFlashContents(dir_.Path("small.bin"), std::vector<uint8_t>(100), &error));
  // The small file is refused for its size. In the last case a missing flash file would be
  // created, but its folder does not exist, so the error is about writing.
  const BadCase cases[] = {
      {"bad key", "flash-file=flash.bin\nbogus=1\n", "unknown key 'bogus'"},
      {"flash file of another size", "flash-file=small.bin\n", "holds 100 bytes"},
      {"flash file in a missing folder", "flash-file=missing/flash.bin\n", "cannot be written"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTextFile(dir_.Path("bad.machine"), c.machineText);
    EXPECT_EQ(sim::SimulatedMachine::Open(dir_.Path("bad.machine"), &error), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace simtest
