// The machine file: every key, the defaults, the errors, relative paths; and the flash
// contents file.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "sim/flash_contents_file.h"
#include "sim/machine_file.h"
#include "temp_dir.h"

namespace simtest {
namespace {

// Feeds key=value text to ParseMachineText and compares the description it fills, or the error it
// gives, with what is expected. The first tests cover values that are accepted, the next ones the
// defaults, the refusals and the port clashes. ReadMachineFile is then tried on real files for
// what it adds: the folder of the flash file and the file name in errors. The last two tests load
// and save raw flash contents without any machine.
TEST(MachineFile, EveryKeyReachesTheConfiguration) {
  // The text mixes CR LF and LF line ends, a comment, a blank line, spaces around an equals sign
  // and an indented key, so the parser has to trim all of these to get the values below.
  const std::string text =
      "# a notebook whose flash will not let go\r\n"
      "\r\n"
      "chip = sst-legacy\r\n"
      "flash-size=0x80000\r\n"
      "flash-file=contents.bin\r\n"
      "  ec-command-port=0x66\r\n"
      "ec-data-port=98\r\n"
      "flash-end-command=0xA5\n"
      "ec-take-delay-us=25\n"
      "ec-answer-delay-us=0x100\n"
      "ec-restart-us=2500000\n"
      "access-cost-us=2\n"
      "instant-flash=1\n"
      "no-ec=yes\n"
      "ack-override=0x55\n"
      "stale-output-byte=0xAA\n"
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
  // Parsing text alone leaves a relative path as written; ReadMachineFile is what joins it to a
  // folder.
  EXPECT_EQ(machine.flashFile, "contents.bin");
  EXPECT_EQ(c.chip, sim::ChipModel::SstLegacy);
  EXPECT_EQ(c.flashSize, 0x80000u);
  EXPECT_EQ(c.ecCommandPort, 0x66);
  // Given as 98 without a prefix, which is decimal: 6 * 16 + 2 = 0x62.
  EXPECT_EQ(c.ecDataPort, 0x62);
  EXPECT_EQ(c.flashEndCommand, 0xA5);
  EXPECT_EQ(c.ecTakeDelayUs, 25u);
  EXPECT_EQ(c.ecAnswerDelayUs, 0x100u);
  EXPECT_EQ(c.ecRestartUs, 2500000u);
  EXPECT_EQ(c.accessCostUs, 2u);
  // The switches are given as 1, yes and true across this text, and each form has to turn its
  // setting on.
  EXPECT_TRUE(c.instantFlash);
  EXPECT_TRUE(c.faults.noEc);
  EXPECT_EQ(c.faults.ackOverride, 0x55);
  EXPECT_EQ(c.faults.staleOutputByte, 0xAA);
  EXPECT_EQ(c.faults.ackDelayUs, 400000u);
  EXPECT_EQ(c.faults.ecStopsAfterCommandWrites, 12);
  EXPECT_EQ(c.faults.stuckBitAddress, 0x1234);
  EXPECT_EQ(c.faults.stuckBitMask, 0x81);
  EXPECT_EQ(c.faults.unerasableBank, 3);
  EXPECT_TRUE(c.faults.flashStaysBusy);
  EXPECT_TRUE(c.faults.kbcStuck);
}

TEST(MachineFile, BusyTimesAndSlowFlashReachTheConfiguration) {
  const std::string text =
      "flash-file=f.bin\n"
      "sector-erase-us=11\n"
      "block-erase-32k-us=22\n"
      "block-erase-64k-us=0x21\n"
      "page-program-us=44\n"
      "aai-step-us=0\n"
      "status-write-us=60000000\n"
      "slow-flash=yes\n";
  sim::MachineDescription machine;
  std::string error;
  ASSERT_TRUE(sim::ParseMachineText(text, &machine, &error)) << error;
  // The array follows the order of sim::BusyKind. 0x21 arrives as 33, the 0 for the AAI step is a
  // real override and not an absent one, and 60000000 is the largest time accepted.
  const sim::BusyTimeOverrides expected = {11u, 22u, 33u, 44u, 0u, 60000000u};
  EXPECT_EQ(machine.notebook.busyTimes, expected);
  EXPECT_TRUE(machine.notebook.faults.slowFlash);

  // The same description is parsed into again, so this also shows that nothing is left over: the
  // 64K erase time and slow-flash set by the first text must be gone. The last line has no line
  // end and still counts.
  ASSERT_TRUE(sim::ParseMachineText("flash-file=f.bin\npage-program-us=5", &machine, &error)) << error;
  EXPECT_EQ(machine.notebook.busyTimes[static_cast<size_t>(sim::BusyKind::PageProgram)], 5u);
  EXPECT_FALSE(machine.notebook.busyTimes[static_cast<size_t>(sim::BusyKind::BlockErase64K)].has_value())
      << "the chip's typical time";
  EXPECT_FALSE(machine.notebook.faults.slowFlash);

  // One microsecond over the limit.
  EXPECT_FALSE(sim::ParseMachineText("flash-file=f.bin\nblock-erase-64k-us=60000001", &machine, &error));
  EXPECT_NE(error.find("line 2: block-erase-64k-us: '60000001' is larger than 60000000"), std::string::npos) << error;
}

TEST(MachineFile, SuperIoEcSpaceAndBiosKeysReachTheDescription) {
  const std::string text =
      "flash-file=f.bin\n"
      "flash-size=0x20000\n"
      "super-io-index-port=0x4E\n"
      "super-io-chip-id=0x0123\n"
      "bram-bank0-base=0x0300\n"
      "bram-bank1-base=0x310\n"
      "bram-bank0=0xFE 1 0x41\n"
      "bram-bank1=0\t0x56  0x31\n"
      "ec-space=0xA0 1 0x0A\n"
      "no-acpi-ec=1\n"
      "ec-space-from-flash=0x1F000 2 0xA0\n"
      "bram-bank0-from-flash=0x1F002 5 0x40\n"
      "bram-bank1-from-flash=0 256 0\n"
      "bios-board-code=3D42\n"
      "bios-model-code=kr 2\n"
      "ec-firmware-version=1610\n";
  sim::MachineDescription machine;
  std::string error;
  ASSERT_TRUE(sim::ParseMachineText(text, &machine, &error)) << error;
  const sim::NotebookConfig& c = machine.notebook;
  EXPECT_EQ(c.superIo.indexPort, 0x4E);
  EXPECT_EQ(c.superIo.chipId, 0x0123);
  EXPECT_EQ(c.superIo.bramBase, (std::array<uint16_t, 2>{0x300, 0x310}));
  // Two bytes from 0xFE fill 0xFE and 0xFF, ending exactly on the last of the bank's 256 bytes.
  EXPECT_EQ(c.superIo.bram[0][0xFE], 1);
  EXPECT_EQ(c.superIo.bram[0][0xFF], 0x41);
  // The bytes of this bank are separated by a tab and by two spaces; any run of blanks has to
  // count as one separator.
  EXPECT_EQ(c.superIo.bram[1][0], 0x56);
  EXPECT_EQ(c.superIo.bram[1][1], 0x31);
  // Bytes the key does not list stay zero.
  EXPECT_EQ(c.superIo.bram[1][2], 0x00);
  EXPECT_EQ(c.ecSpace[0x9F], 0x00);
  EXPECT_EQ(c.ecSpace[0xA0], 1);
  EXPECT_EQ(c.ecSpace[0xA1], 0x0A);
  EXPECT_TRUE(c.faults.noAcpiEc);
  // The three copies are expected in the order of their lines, which is why they can be checked by
  // index.
  ASSERT_EQ(c.firmwareStartCopies.size(), 3u);
  const sim::FirmwareStartCopy& ec = c.firmwareStartCopies[0];
  EXPECT_EQ(ec.target, sim::CopyTarget::EcSpace);
  // The fields are flash offset, count and address, in that order: 2 bytes from 0x1F000 go to 0xA0
  // onwards. They fit, as the flash ends at 0x20000.
  EXPECT_EQ(ec.flashOffset, 0x1F000u);
  EXPECT_EQ(ec.count, 2u);
  EXPECT_EQ(ec.address, 0xA0);
  EXPECT_EQ(c.firmwareStartCopies[1].target, sim::CopyTarget::BramBank0);
  EXPECT_EQ(c.firmwareStartCopies[1].address, 0x40);
  EXPECT_EQ(c.firmwareStartCopies[2].target, sim::CopyTarget::BramBank1);
  // 256 bytes from address 0 fill the whole bank, the largest copy that fits.
  EXPECT_EQ(c.firmwareStartCopies[2].count, 256u);
  EXPECT_EQ(machine.bios.boardCode, "3D42");
  // The blank inside the value is kept and counts as one of the four characters; lower case stays
  // as it is.
  EXPECT_EQ(machine.bios.modelCode, "kr 2");
  EXPECT_EQ(machine.bios.ecFirmwareVersion, 1610);
}

TEST(MachineFile, NoSuperIoAndVersionsAcrossTheIntegerRange) {
  struct VersionCase {
    const char* text;
    int32_t version;
  };
  // The cases take in both ends of the signed 32-bit range, and the upper one is written in
  // hexadecimal. -1 is a proper version here, so it cannot double as a mark for a missing one.
  for (const VersionCase c : {VersionCase{"0", 0}, VersionCase{"0x7FFFFFFF", INT32_MAX},
                              VersionCase{"-2147483648", INT32_MIN}, VersionCase{"-1", -1}}) {
    SCOPED_TRACE(c.text);
    sim::MachineDescription machine;
    std::string error;
    ASSERT_TRUE(sim::ParseMachineText(
        std::string("flash-file=f\nsuper-io-index-port=none\nec-firmware-version=") + c.text, &machine, &error))
        << error;
    EXPECT_EQ(machine.bios.ecFirmwareVersion, c.version);
    // The word none becomes the kNoSuperIo value, not a port number.
    EXPECT_EQ(machine.notebook.superIo.indexPort, sim::kNoSuperIo);
  }
}

TEST(MachineFile, UnsaidKeysKeepTheHealthyDefaults) {
  sim::MachineDescription machine;
  std::string error;
  ASSERT_TRUE(sim::ParseMachineText("flash-file=f.bin", &machine, &error)) << error;
  // A default-constructed configuration is the reference, so these comparisons follow a changed
  // default. The literal values further down do not and would have to be changed with it.
  const sim::NotebookConfig defaults;
  EXPECT_EQ(machine.notebook.chip, defaults.chip);
  EXPECT_EQ(machine.notebook.flashSize, defaults.flashSize);
  EXPECT_EQ(machine.notebook.ecCommandPort, defaults.ecCommandPort);
  EXPECT_EQ(machine.notebook.ecRestartUs, 0u) << "the EC starts its new firmware at once";
  // A file can give 0 to 255 for this byte, so -1 cannot be mistaken for a configured one.
  EXPECT_EQ(machine.notebook.faults.ackOverride, -1);
  EXPECT_EQ(machine.notebook.faults.stuckBitAddress, -1);
  EXPECT_FALSE(machine.notebook.faults.noEc);
  EXPECT_FALSE(machine.notebook.faults.noAcpiEc);
  EXPECT_EQ(machine.notebook.superIo.indexPort, 0x2E);
  EXPECT_EQ(machine.notebook.superIo.bramBase, (std::array<uint16_t, 2>{0x70, 0x72}));
  EXPECT_EQ(machine.notebook.ecSpace, sim::ByteSpace{});
  EXPECT_TRUE(machine.notebook.firmwareStartCopies.empty());
  EXPECT_TRUE(machine.bios.boardCode.empty());
  EXPECT_TRUE(machine.bios.modelCode.empty());
  // An absent version is an empty optional, which keeps it apart from a given version of 0.
  EXPECT_FALSE(machine.bios.ecFirmwareVersion.has_value());
}

TEST(MachineFile, BadFilesAreRefusedWithTheLineAndTheProblem) {
  struct BadCase {
    std::string text;
    std::string error;
  };
  // Many cases sit one step past a limit. A BRAM base may be at most 65534, because the bank also
  // uses base + 1 and that has to stay a 16-bit port. Two bytes from 0xFF would need address
  // 0x100, and two from flash offset 0xFFFF would need 0x10000, where that flash ends. 0x30000 has
  // two bits set, so it is no power of two, and 2147483648 is INT32_MAX + 1.
  const BadCase cases[] = {
      {"flash-file=f\nchp=sst-jedec", "line 2: unknown key 'chp'"},
      {"flash-file=f\nchip sst-jedec", "line 2: expected key=value"},
      {"flash-file=f\nchip=sst", "line 2: chip: unknown chip model 'sst'"},
      {"flash-file=f\nflash-size=1M", "line 2: flash-size: '1M' is not a number"},
      {"flash-file=f\nflash-size=0x30000", "not a power of two"},
      {"flash-file=f\nflash-size=0x2000000", "larger than"},
      {"flash-file=f\nack-override=256", "line 2: ack-override: '256' is larger than 255"},
      {"flash-file=f\nec-restart-us=60000001", "line 2: ec-restart-us: '60000001' is larger than 60000000"},
      {"flash-file=f\nec-data-port=-1", "'-1' is not a number"},
      {"flash-file=f\nno-ec=maybe", "line 2: no-ec: 'maybe' is not 0/1"},
      {"flash-file=f\nchip=sst-jedec\nchip=sst-legacy", "line 3: 'chip' is given twice"},
      {"flash-file=", "line 1: flash-file: empty path"},
      {"chip=sst-jedec", "no flash-file given"},
      {"flash-file=f\nec-command-port=0x62\nec-data-port=0x62", "the same port"},
      {"flash-file=f\nsuper-io-index-port=0x2F", "line 2: super-io-index-port: '0x2F' is not 0x2E, 0x4E or none"},
      {"flash-file=f\nsuper-io-chip-id=0x10000", "larger than 65535"},
      {"flash-file=f\nbram-bank0-base=0xFFFF", "line 2: bram-bank0-base: '0xFFFF' is larger than 65534"},
      {"flash-file=f\nec-space=0xA0", "line 2: ec-space: expected an address and at least one byte"},
      {"flash-file=f\nec-space=0xFF 1 2", "2 bytes from 0xFF run past the end of the 256 bytes"},
      {"flash-file=f\nbram-bank1=0 0x100", "line 2: bram-bank1: '0x100' is larger than 255"},
      {"flash-file=f\nec-space-from-flash=0x1000 2", "expected a flash offset, a count and an address"},
      {"flash-file=f\nec-space-from-flash=0x1000 0 0", "a count of 0 copies nothing"},
      {"flash-file=f\nbram-bank0-from-flash=0 2 0xFF", "2 bytes from 0xFF run past the end"},
      {"flash-file=f\nflash-size=0x10000\nec-space-from-flash=0xFFFF 2 0",
       "line 3: ec-space-from-flash: the bytes run past the end of the flash"},
      {"flash-file=f\nbios-board-code=3D4", "line 2: bios-board-code: '3D4' is not four characters"},
      {"flash-file=f\nbios-model-code=KR2KX", "'KR2KX' is not four characters"},
      {"flash-file=f\nec-firmware-version=2147483648", "'2147483648' is not a 32-bit integer"},
      {"flash-file=f\nec-firmware-version=-", "'-' is not a 32-bit integer"},
      {"flash-file=f\nec-firmware-version=1.6", "'1.6' is not a 32-bit integer"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    sim::MachineDescription machine;
    std::string error;
    EXPECT_FALSE(sim::ParseMachineText(c.text, &machine, &error));
    // The expected text need only occur somewhere in the error, so a case may leave out the line
    // number or the end of the message.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(MachineFile, DevicesMayNotShareAPort) {
  struct ClashCase {
    std::string keys;
    std::string error;  // empty: accepted
  };
  // Each device takes a pair of ports or more, and the defaults matter: Super I/O index 0x2E, BRAM
  // bases 0x70 and 0x72. Bank 1 at 0x61 also takes 0x62, an ACPI EC port, while at 0x71 it meets
  // bank 0's 0x70 + 1. The flash handler may use 0x66 and 0x62 although the ACPI EC has them. A
  // device that is switched off claims no ports, so with no Super I/O both banks may even name the
  // same base.
  const ClashCase cases[] = {
      {"bram-bank0-base=0x2E", "super-io-index-port and bram-bank0-base are the same port 0x002E"},
      {"bram-bank1-base=0x61", "the ACPI EC and bram-bank1-base + 1 are the same port 0x0062"},
      {"bram-bank1-base=0x71", "bram-bank0-base + 1 and bram-bank1-base are the same port 0x0071"},
      {"super-io-index-port=0x4E\nec-data-port=0x4F", "ec-data-port and the Super I/O data port"},
      {"ec-command-port=0x64", "ec-command-port and the keyboard controller are the same port 0x0064"},
      {"ec-command-port=0x66", ""},
      {"ec-command-port=0x66\nec-data-port=0x62", ""},
      {"no-acpi-ec=1\nbram-bank1-base=0x61", ""},
      {"super-io-index-port=none\nbram-bank0-base=0x2E\nbram-bank1-base=0x2E", ""},
  };
  for (const ClashCase& c : cases) {
    SCOPED_TRACE(c.keys);
    sim::MachineDescription machine;
    std::string error;
    // The flash-file line makes the text otherwise complete, so a refusal can only come from the
    // keys of the case.
    const bool accepted = sim::ParseMachineText("flash-file=f\n" + c.keys, &machine, &error);
    EXPECT_EQ(accepted, c.error.empty()) << error;
    if (!accepted) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(MachineFile, RelativeFlashFileIsTakenFromTheMachineFilesFolder) {
  TempDir dir;
  WriteTextFile(dir.Path("relative.machine"), "flash-file=contents.bin\n");
  WriteTextFile(dir.Path("absolute.machine"), "flash-file=/elsewhere/contents.bin\n");
  sim::MachineDescription machine;
  std::string error;
  ASSERT_TRUE(sim::ReadMachineFile(dir.Path("relative.machine"), &machine, &error)) << error;
  // Neither flash file has been created: reading the machine file only works out the path and does
  // not open what it names.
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
  // The whole message is compared here, not a part of it, so the path must come first and exactly
  // once.
  EXPECT_EQ(error, dir.Path("missing.machine") + ": cannot be opened");
  EXPECT_FALSE(sim::ReadMachineFile(dir.Path("bad.machine"), &machine, &error));
  // The parser's own error, with its line number, follows the path.
  EXPECT_EQ(error, dir.Path("bad.machine") + ": line 2: chip: unknown chip model '?'");
}

TEST(FlashContentsFile, MissingFileIsCreatedErased) {
  TempDir dir;
  std::vector<uint8_t> contents;
  std::string error;
  ASSERT_TRUE(sim::LoadFlashContents(dir.Path("flash.bin"), 0x10000, &contents, &error)) << error;
  EXPECT_EQ(contents, std::vector<uint8_t>(0x10000, 0xFF));
  // The erased contents must be on disk as well as in memory, so that a later load finds a file of
  // the right size.
  EXPECT_EQ(ReadBytes(dir.Path("flash.bin")), contents);
}

TEST(FlashContentsFile, SavedContentsLoadAgainAndAWrongSizeIsRefused) {
  TempDir dir;
  std::vector<uint8_t> saved(0x10000);
  // 7 is odd, so any 256 bytes in a row are all different (index 37 gives 259, stored as 3).
  // Contents shifted by less than 256 bytes would therefore not compare equal.
  for (size_t i = 0; i < saved.size(); ++i) saved[i] = static_cast<uint8_t>(i * 7);
  std::string error;
  ASSERT_TRUE(sim::SaveFlashContents(dir.Path("flash.bin"), saved, &error)) << error;
  std::vector<uint8_t> loaded;
  ASSERT_TRUE(sim::LoadFlashContents(dir.Path("flash.bin"), 0x10000, &loaded, &error)) << error;
  EXPECT_EQ(loaded, saved);
  // The file holds 0x10000 = 65536 bytes and 0x20000 = 131072 are asked for. A file of another
  // size is refused, not padded or cut.
  EXPECT_FALSE(sim::LoadFlashContents(dir.Path("flash.bin"), 0x20000, &loaded, &error));
  EXPECT_NE(error.find("holds 65536 bytes, the flash has 131072"), std::string::npos) << error;
  // Saving does not create missing folders.
  EXPECT_FALSE(sim::SaveFlashContents(dir.Path("no-such-folder/flash.bin"), saved, &error));
}

}  // namespace
}  // namespace simtest
