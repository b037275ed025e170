// The machine file: every key, the defaults, the errors, relative paths; and the flash
// contents file.
#include <gtest/gtest.h>

#include <string>

#include "sim/flash_contents_file.h"
#include "sim/machine_file.h"
#include "temp_dir.h"

namespace simtest {
namespace {

TEST(MachineFile, EveryKeyReachesTheConfiguration) {
  const std::string text =
      "# a notebook whose flash will not let go\r\n"
      "\r\n"
      "chip = sst-legacy\r\n"
      "flash-size=0x80000\r\n"
      "flash-file=contents.bin\r\n"
      "  ec-command-port=0x66\r\n"
      "ec-data-port=98\r\n"
      "flash-end-command=0xA5\n"
      "access-cost-us=2\n"
      "instant-flash=1\n"
      "no-ec=yes\n"
      "ack-override=0x55\n"
      "ack-delay-us=400000\n"
      "ec-stops-after-command-writes=12\n"
      "stuck-bit-address=0x1234\n"
      "stuck-bit-mask=0x81\n"
      "unerasable-bank=3\n"
      "flash-stays-busy=true\n"
      "kbc-stuck=1\n";
  sim::MachineDescription machine;
  std::string error;
  ASSERT_TRUE(sim::ParseMachineText(text, &machine, &error)) << error;
  const sim::NotebookConfig& c = machine.notebook;
  EXPECT_EQ(machine.flashFile, "contents.bin");
  EXPECT_EQ(c.chip, sim::ChipModel::SstLegacy);
  EXPECT_EQ(c.flashSize, 0x80000u);
  EXPECT_EQ(c.ecCommandPort, 0x66);
  EXPECT_EQ(c.ecDataPort, 0x62);
  EXPECT_EQ(c.flashEndCommand, 0xA5);
  EXPECT_EQ(c.accessCostUs, 2u);
  EXPECT_TRUE(c.instantFlash);
  EXPECT_TRUE(c.faults.noEc);
  EXPECT_EQ(c.faults.ackOverride, 0x55);
  EXPECT_EQ(c.faults.ackDelayUs, 400000u);
  EXPECT_EQ(c.faults.ecStopsAfterCommandWrites, 12);
  EXPECT_EQ(c.faults.stuckBitAddress, 0x1234);
  EXPECT_EQ(c.faults.stuckBitMask, 0x81);
  EXPECT_EQ(c.faults.unerasableBank, 3);
  EXPECT_TRUE(c.faults.flashStaysBusy);
  EXPECT_TRUE(c.faults.kbcStuck);
}

TEST(MachineFile, UnsaidKeysKeepTheHealthyDefaults) {
  sim::MachineDescription machine;
  std::string error;
  ASSERT_TRUE(sim::ParseMachineText("flash-file=f.bin", &machine, &error)) << error;
  const sim::NotebookConfig defaults;
  EXPECT_EQ(machine.notebook.chip, defaults.chip);
  EXPECT_EQ(machine.notebook.flashSize, defaults.flashSize);
  EXPECT_EQ(machine.notebook.ecCommandPort, defaults.ecCommandPort);
  EXPECT_EQ(machine.notebook.faults.ackOverride, -1);
  EXPECT_EQ(machine.notebook.faults.stuckBitAddress, -1);
  EXPECT_FALSE(machine.notebook.faults.noEc);
}

TEST(MachineFile, BadFilesAreRefusedWithTheLineAndTheProblem) {
  struct BadCase {
    std::string text;
    std::string error;
  };
  const BadCase cases[] = {
      {"flash-file=f\nchp=sst-jedec", "line 2: unknown key 'chp'"},
      {"flash-file=f\nchip sst-jedec", "line 2: expected key=value"},
      {"flash-file=f\nchip=sst", "line 2: chip: unknown chip model 'sst'"},
      {"flash-file=f\nflash-size=1M", "line 2: flash-size: '1M' is not a number"},
      {"flash-file=f\nflash-size=0x30000", "not a power of two"},
      {"flash-file=f\nflash-size=0x2000000", "larger than"},
      {"flash-file=f\nack-override=256", "line 2: ack-override: '256' is larger than 255"},
      {"flash-file=f\nec-data-port=-1", "'-1' is not a number"},
      {"flash-file=f\nno-ec=maybe", "line 2: no-ec: 'maybe' is not 0/1"},
      {"flash-file=f\nchip=sst-jedec\nchip=sst-legacy", "line 3: 'chip' is given twice"},
      {"flash-file=", "line 1: flash-file: empty path"},
      {"chip=sst-jedec", "no flash-file given"},
      {"flash-file=f\nec-command-port=0x62\nec-data-port=0x62", "the same port"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    sim::MachineDescription machine;
    std::string error;
    EXPECT_FALSE(sim::ParseMachineText(c.text, &machine, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(MachineFile, RelativeFlashFileIsTakenFromTheMachineFilesFolder) {
  TempDir dir;
  WriteTextFile(dir.Path("relative.machine"), "flash-file=contents.bin\n");
  WriteTextFile(dir.Path("absolute.machine"), "flash-file=/elsewhere/contents.bin\n");
  sim::MachineDescription machine;
  std::string error;
  ASSERT_TRUE(sim::ReadMachineFile(dir.Path("relative.machine"), &machine, &error)) << error;
  EXPECT_EQ(machine.flashFile, dir.Path("contents.bin"));
  ASSERT_TRUE(sim::ReadMachineFile(dir.Path("absolute.machine"), &machine, &error)) << error;
  EXPECT_EQ(machine.flashFile, "/elsewhere/contents.bin");
}

TEST(MachineFile, ErrorsNameTheFile) {
  TempDir dir;
  WriteTextFile(dir.Path("bad.machine"), "flash-file=x\nchip=?\n");
  sim::MachineDescription machine;
  std::string error;
  EXPECT_FALSE(sim::ReadMachineFile(dir.Path("missing.machine"), &machine, &error));
  EXPECT_EQ(error, dir.Path("missing.machine") + ": cannot be opened");
  EXPECT_FALSE(sim::ReadMachineFile(dir.Path("bad.machine"), &machine, &error));
  EXPECT_EQ(error, dir.Path("bad.machine") + ": line 2: chip: unknown chip model '?'");
}

TEST(FlashContentsFile, MissingFileIsCreatedErased) {
  TempDir dir;
  std::vector<uint8_t> contents;
  std::string error;
  ASSERT_TRUE(sim::LoadFlashContents(dir.Path("flash.bin"), 0x10000, &contents, &error)) << error;
  EXPECT_EQ(contents, std::vector<uint8_t>(0x10000, 0xFF));
  EXPECT_EQ(ReadBytes(dir.Path("flash.bin")), contents);
}

TEST(FlashContentsFile, SavedContentsLoadAgainAndAWrongSizeIsRefused) {
  TempDir dir;
  std::vector<uint8_t> saved(0x10000);
  for (size_t i = 0; i < saved.size(); ++i) saved[i] = static_cast<uint8_t>(i * 7);
  std::string error;
  ASSERT_TRUE(sim::SaveFlashContents(dir.Path("flash.bin"), saved, &error)) << error;
  std::vector<uint8_t> loaded;
  ASSERT_TRUE(sim::LoadFlashContents(dir.Path("flash.bin"), 0x10000, &loaded, &error)) << error;
  EXPECT_EQ(loaded, saved);
  EXPECT_FALSE(sim::LoadFlashContents(dir.Path("flash.bin"), 0x20000, &loaded, &error));
  EXPECT_NE(error.find("holds 65536 bytes, the flash has 131072"), std::string::npos) << error;
  EXPECT_FALSE(sim::SaveFlashContents(dir.Path("no-such-folder/flash.bin"), saved, &error));
}

}  // namespace
}  // namespace simtest
