// Each SPI command's follow-mode transfers, decoded from the port trace of the simulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "engine_fixture.h"
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/spi_flash_ops.h"
#include "protocol/spi_nor.h"

namespace enginetest {
namespace {

// Compares the exact transfers each SPI engine call puts on the bus with a script written out by
// hand. A test boots a chip model, identifies it, drops the trace so far, makes one call, and
// passes the expected SpiScript to ExpectTransfers, which takes the recorded transfers and
// compares them in order. The chip class left in gSpiFlash by the identification steers the later
// calls, and the program and verify calls also read the image and counters in gFlashRun, so both
// must be set up before the call under test.
class SpiCommandTest : public EngineTest {
 protected:
  // A chip that is never busy, so every status poll is answered by its first read.
  void BootChip(sim::ChipModel model) {
    sim::NotebookConfig config;
    config.chip = model;
    // A busy chip would add a varying number of status reads, and no fixed script could match
    // them.
    config.instantFlash = true;
    Boot(config);
    EnterFlashModeQuietly();
  }

  // Sets the chip class, then empties the trace so that the next ExpectTransfers sees only what
  // follows.
  void Identify() {
    SpiIdentify();
    TakeTrace();
  }

  // FlashImage holding 0x10, 0x11, ... for the program commands.
  void LoadCountingImage(uint32_t imageSize) {
    gFlashRun.ImageSize = imageSize;
    for (auto& half : gFlashRun.FlashImage) half = std::make_unique<uint8_t[]>(HalfSize);
    for (uint32_t i = 0; i < BankSize; ++i) {
      // The counting bytes wrap after 0xFF: index 239 holds 0xFF and index 240 holds 0x00. Past
      // the image end the buffer holds the erased value.
      gFlashRun.FlashImage[i / HalfSize][i % HalfSize] = i < imageSize ? static_cast<uint8_t>(0x10 + i) : 0xFF;
    }
  }

  void ExpectTransfers(const SpiScript& script, const char* what) {
    // Taking the transfers also clears them for the next check, so a test can go call by call
    // without emptying the trace itself.
    const std::vector<Transfer> actual = TakeTransfers();
    EXPECT_TRUE(actual == script.Transfers())
        << what << "\n  actual:   " << Describe(actual) << "\n  expected: " << Describe(script.Transfers());
  }
};

TEST_F(SpiCommandTest, StatusCommandsOfAnOrdinaryChip) {
  BootChip(sim::ChipModel::GenericJedec);
  Identify();
  SpiWaitReady();
  ExpectTransfers(SpiScript().WaitReady(), "wait ready");
  SpiWriteEnable();
  ExpectTransfers(SpiScript().WriteEnable(), "write enable");
  SpiWriteDisable();
  ExpectTransfers(SpiScript().WriteDisable(), "write disable");
  SpiUnprotect();
  ExpectTransfers(SpiScript().WriteStatus(0x00), "unprotect");
  // The register is read as well, because the right bytes on the bus do not prove that the chip
  // accepted the write.
  EXPECT_EQ(Notebook().FlashStatusRegister() & SpiStatusProtectAll, 0);
  SpiProtect();
  ExpectTransfers(SpiScript().WriteStatus(0x0C), "protect");
  EXPECT_EQ(Notebook().FlashStatusRegister() & SpiStatusProtectAll, SpiStatusProtectAll);
  EXPECT_TRUE(Notebook().Violations().empty());
}

// Opcode 0x50 is the status write enable. Its place differs between the two calls: SpiWriteEnable
// sends it before the status poll, SpiUnprotect after it. The scripts fix both orders.
TEST_F(SpiCommandTest, SstChipsGetTheStatusWriteEnableInTheirOwnOrder) {
  BootChip(sim::ChipModel::SstJedec);
  Identify();
  SpiWriteEnable();
  ExpectTransfers(SpiScript().WriteEnable(true), "0x50 before the poll for latch-and-idle");
  SpiUnprotect();
  ExpectTransfers(SpiScript().WriteStatus(0x00, true), "0x50 after the poll for the latch");
  EXPECT_EQ(Notebook().FlashStatusRegister() & SpiStatusProtectAll, 0);
  EXPECT_TRUE(Notebook().Violations().empty());
}

struct IdentifyCase {
  sim::ChipModel model;
  uint8_t id[4];
  uint8_t legacySst;
  uint8_t legacyOther;
  SpiProgramKind program;
};

TEST_F(SpiCommandTest, IdentificationChoosesTheChipClass) {
  const IdentifyCase cases[] = {
      {sim::ChipModel::JedecFF, {0xFF, 0x26, 0x41, 0xFF}, 0, 0, SpiProgramKind::AaiWord},
      {sim::ChipModel::SstJedec, {0xBF, 0x25, 0x8E, 0xBF}, 0, 0, SpiProgramKind::AaiWord},
      {sim::ChipModel::SstLegacy, {0xBF, 0x48, 0xBF, 0x48}, 1, 0, SpiProgramKind::AaiByte},
      {sim::ChipModel::LegacyOther, {0x9D, 0x7C, 0x9D, 0x7C}, 0, 1, SpiProgramKind::Pages},
      {sim::ChipModel::MacronixSmallPage, {0xC2, 0x20, 0x10, 0xC2}, 0, 0, SpiProgramKind::SmallPages},
      {sim::ChipModel::MacronixPage, {0xC2, 0x20, 0x14, 0xC2}, 0, 0, SpiProgramKind::Pages},
      {sim::ChipModel::GenericJedec, {0xEF, 0x30, 0x14, 0x00}, 0, 0, SpiProgramKind::Pages},
  };
  for (const IdentifyCase& c : cases) {
    // Without the reset, the flag set by the SstLegacy row would still be there when the
    // LegacyOther row is checked.
    gSpiFlash = SpiFlashIdentity{};
    BootChip(c.model);
    SpiIdentify();
    const char* name = sim::ChipModelName(c.model);
    EXPECT_EQ(0, std::memcmp(gSpiFlash.FlashId, c.id, 4)) << name;
    EXPECT_EQ(gSpiFlash.LegacySst, c.legacySst) << name;
    EXPECT_EQ(gSpiFlash.LegacyOther, c.legacyOther) << name;
    EXPECT_EQ(gSpiFlash.Chip.program, c.program) << name;
  }
}

// An answer of four zero bytes to 0x9F makes the engine try 0xAB with three address bytes, which
// yields the two id bytes twice over. The 0x9F transfer is not ended before the second one begins;
// both End steps come last.
TEST_F(SpiCommandTest, LegacyIdentificationFollowsAJedecAnswerOfZero) {
  BootChip(sim::ChipModel::LegacyOther);
  SpiIdentify();
  ExpectTransfers(SpiScript()
                      .WaitReady()
                      .Start()
                      .Command(0x9F)
                      .Read(0x00)
                      .Read(0x00)
                      .Read(0x00)
                      .Read(0x00)
                      .WaitReady()
                      .Start()
                      .Command(0xAB)
                      .Data(0x00)
                      .Data(0x00)
                      .Data(0x00)
                      .Read(0x9D)
                      .Read(0x7C)
                      .Read(0x9D)
                      .Read(0x7C)
                      .End()
                      .End(),
                  "legacy identification");
}

TEST_F(SpiCommandTest, JedecIdentificationAloneKeepsEarlierLegacyFlags) {
  BootChip(sim::ChipModel::GenericJedec);
  // Set by hand, as if an earlier chip had answered the legacy command. The 0x9F answer here is
  // not zero, so the legacy command is not sent and the flag is neither set again nor cleared.
  gSpiFlash.LegacyOther = 1;
  SpiIdentify();
  ExpectTransfers(SpiScript().WaitReady().Start().Command(0x9F).Read(0xEF).Read(0x30).Read(0x14).Read(0x00).End(),
                  "JEDEC identification");
  EXPECT_EQ(gSpiFlash.LegacyOther, 1);
}

// Builds one full erase cycle for each middle address byte, in the order given. Bank 3 with {0x00,
// 0x80} means erases at 0x030000 and 0x038000. A repeated value gives a repeated erase, as the
// LegacyOther row needs.
SpiScript EraseScript(uint8_t opcode, uint8_t bank, std::initializer_list<uint8_t> highs, bool sst = false) {
  SpiScript script;
  for (uint8_t high : highs) {
    // The write enable is inside the loop because a chip drops its write latch after each erase.
    script.WriteEnable(sst).Start().Command(opcode).Address(bank, high, 0).End().WaitReady();
  }
  return script;
}

TEST_F(SpiCommandTest, EraseOfABankByChipClass) {
  struct Case {
    sim::ChipModel model;
    SpiScript expected;
  };
  SpiScript sectors;
  // The middle address byte moves by 4, which is 0x400 bytes a sector: 64 sectors run from
  // 0x030000 to 0x03FC00 and cover the 64 KB bank.
  for (int i = 0; i < 64; ++i) {
    sectors.WriteEnable().Start().Command(0xD7).Address(3, static_cast<uint8_t>(4 * i), 0).End().WaitReady();
  }
  const Case cases[] = {
      {sim::ChipModel::JedecFF, sectors},
      {sim::ChipModel::SstLegacy, EraseScript(0x52, 3, {0x00, 0x80}, true)},
      {sim::ChipModel::SstJedec, EraseScript(0xD8, 3, {0x00, 0x80}, true)},
      {sim::ChipModel::LegacyOther, EraseScript(0xD8, 3, {0x00, 0x80, 0x80})},
      {sim::ChipModel::GenericJedec, EraseScript(0xD8, 3, {0x00, 0x80})},
  };
  for (const Case& c : cases) {
    gSpiFlash = SpiFlashIdentity{};
    BootChip(c.model);
    // Zeros everywhere make both faults visible: a byte the erase missed is not 0xFF, and a byte
    // erased in the next bank is no longer 0x00.
    std::fill(Notebook().Flash().begin(), Notebook().Flash().end(), 0x00);
    SpiIdentify();
    SpiUnprotect();
    // Drops the transfers of the identification and the unprotect, so the script needs only the
    // erase.
    TakeTrace();
    SpiEraseBank(3, 0, 0);
    ExpectTransfers(c.expected, sim::ChipModelName(c.model));
    const auto& flash = Notebook().Flash();
    EXPECT_EQ(std::count(flash.begin() + 3 * BankSize, flash.begin() + 4 * BankSize, 0xFF), BankSize)
        << sim::ChipModelName(c.model);
    EXPECT_EQ(flash[4 * BankSize], 0x00) << "the next bank is untouched";
    EXPECT_TRUE(Notebook().Violations().empty()) << sim::ChipModelName(c.model);
  }
}

TEST_F(SpiCommandTest, BlankCheckReadsOnlyUpToTheImageEndInItsBank) {
  BootChip(sim::ChipModel::GenericJedec);
  Identify();
  // Bank 1 holds just the last 5 image bytes, so 5 reads are expected and the rest of the bank is
  // left unread.
  gFlashRun.ImageSize = BankSize + 5;
  EXPECT_TRUE(SpiBlankCheck(1, 0, 0));
  SpiScript expected;
  // The 0x00 after the address is the dummy byte that the fast read command 0x0B needs before data
  // comes out.
  expected.WriteDisable().WaitReady().Start().Command(0x0B).Address(1, 0, 0).Data(0x00);
  for (int i = 0; i < 5; ++i) expected.Read(0xFF);
  expected.WaitReady();
  ExpectTransfers(expected, "blank check of the last bank");

  gFlashRun.ImageSize = BankSize;
  EXPECT_TRUE(SpiBlankCheck(0, 0, 0));
  size_t reads = 0;
  // Adds one for each read transfer. Counting is enough here: 65536 data reads and 4 status reads
  // make 65540.
  for (const Transfer& t : TakeTransfers()) reads += t.kind == TransferKind::Read;
  EXPECT_EQ(reads, BankSize + 4) << "a bank that ends at the image end is read in full (plus four status reads)";
}

TEST_F(SpiCommandTest, BlankCheckFailsOnTheFirstByteThatIsNotFF) {
  BootChip(sim::ChipModel::GenericJedec);
  Identify();
  // The third byte is the first bad one, so exactly three reads are expected although the image
  // size would allow 100. The closing status wait comes on the failure path too.
  Notebook().Flash()[2] = 0x7F;
  gFlashRun.ImageSize = 100;
  EXPECT_FALSE(SpiBlankCheck(0, 0, 0));
  ExpectTransfers(SpiScript()
                      .WriteDisable()
                      .WaitReady()
                      .Start()
                      .Command(0x0B)
                      .Address(0, 0, 0)
                      .Data(0x00)
                      .Read(0xFF)
                      .Read(0xFF)
                      .Read(0x7F)
                      .WaitReady(),
                  "blank check failure");
}

// Each program method over the start of a bank: the transfers, what it prints, and how many
// image bytes it counts as programmed.
TEST_F(SpiCommandTest, EachProgramMethodSendsTheImageBytesInItsOwnWay) {
  struct Case {
    const char* name;
    sim::ChipModel model;
    uint32_t imageSize;
    uint8_t bank;
    std::function<void(uint8_t bank)> program;
    SpiScript expected;
    std::string console;
    uint32_t programmedBytes;
  };
  // A short last page, and no page begun after it.
  SpiScript shortPage;
  // The image ends after 3 bytes, so the page is sent short and is not padded to its full length.
  shortPage.WriteEnable().Start().Command(0x02).Address(0, 0, 0).Data(0x10).Data(0x11).Data(0x12);
  shortPage.WaitReady().WriteDisable();
  // One write enable per 32-byte page, one status wait after the last.
  SpiScript twoSmallPages;
  // The 40 bytes split into 32 and 8. The first page carries 0x10 to 0x2F at offset 0x00, the
  // second 0x30 to 0x37 at offset 0x20.
  twoSmallPages.WriteEnable().Start().Command(0x02).Address(2, 0, 0);
  for (int k = 0; k < 32; ++k) twoSmallPages.Data(static_cast<uint8_t>(0x10 + k));
  twoSmallPages.WriteEnable().Start().Command(0x02).Address(2, 0, 0x20);
  for (int k = 32; k < 40; ++k) twoSmallPages.Data(static_cast<uint8_t>(0x10 + k));
  twoSmallPages.WaitReady().WriteDisable();
  // A byte a step, ended by a step without data.
  SpiScript aaiBytes;
  // Only the first step carries the address; the chip moves on by itself, so later steps send the
  // opcode and the next data.
  aaiBytes.WriteEnable(true).Start().Command(0xAF).Address(0, 0, 0).Data(0x10).WaitReady();
  aaiBytes.Start().Command(0xAF).Data(0x11).WaitReady();
  // The write disable ends auto-increment mode. Until then the chip takes only a few commands, so
  // it must come before anything else is asked of it.
  aaiBytes.Start().Command(0xAF).WriteDisable().WaitReady();
  // A pair a step, ended by a step without data.
  SpiScript aaiWords;
  // The same pattern as the byte method, two data bytes a step and without 0x50, as this chip is
  // not in the SST class.
  aaiWords.WriteEnable().Start().Command(0xAD).Address(0, 0, 0).Data(0x10).Data(0x11).WaitReady();
  aaiWords.Start().Command(0xAD).Data(0x12).Data(0x13).WaitReady();
  aaiWords.Start().Command(0xAD).WriteDisable().WaitReady();
  const Case cases[] = {
      {"pages", sim::ChipModel::GenericJedec, 3, 0, [](uint8_t bank) { SpiProgramPages(bank, 0, 0); }, shortPage, "",
       3},
      {"small pages", sim::ChipModel::MacronixSmallPage, 40, 2,
       [](uint8_t bank) { SpiProgramSmallPages(bank, 0, 0); }, twoSmallPages, "", 40},
      {"AAI bytes", sim::ChipModel::SstLegacy, 2, 0, [](uint8_t bank) { SpiProgramAaiByte(bank, 0, 0); }, aaiBytes,
       "\xDB", 2},
      {"AAI words", sim::ChipModel::JedecFF, 4, 0, [](uint8_t bank) { SpiProgramAaiWord(bank, 0, 0); }, aaiWords, "",
       4},
  };
  for (const Case& c : cases) {
    gSpiFlash = SpiFlashIdentity{};
    BootChip(c.model);
    Identify();
    LoadCountingImage(c.imageSize);
    // The program methods add to this count and measure it against ImageSize, so a count left by
    // the previous case would end the next one early.
    gFlashRun.ProgrammedBytes = 0;
    testing::internal::CaptureStdout();
    c.program(c.bank);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console) << c.name;
    ExpectTransfers(c.expected, c.name);
    EXPECT_EQ(gFlashRun.ProgrammedBytes, c.programmedBytes) << c.name;
  }
}

// The count already equals the image size. The page methods then begin no page and send only the
// write disable. The AAI methods have sent the enable, the opcode and the address by then, so they
// still have to close the mode, and no data byte goes out.
TEST_F(SpiCommandTest, NothingLeftToProgram) {
  struct Case {
    sim::ChipModel model;
    std::function<void()> program;
    SpiScript expected;
  };
  const Case cases[] = {
      {sim::ChipModel::GenericJedec, [] { SpiProgramPages(0, 0, 0); }, SpiScript().WriteDisable()},
      {sim::ChipModel::MacronixSmallPage, [] { SpiProgramSmallPages(0, 0, 0); }, SpiScript().WriteDisable()},
      {sim::ChipModel::SstLegacy, [] { SpiProgramAaiByte(0, 0, 0); },
       SpiScript().WriteEnable(true).Start().Command(0xAF).Address(0, 0, 0).WriteDisable().WaitReady()},
      {sim::ChipModel::JedecFF, [] { SpiProgramAaiWord(0, 0, 0); },
       SpiScript().WriteEnable().Start().Command(0xAD).Address(0, 0, 0).WriteDisable().WaitReady()},
  };
  for (const Case& c : cases) {
    gSpiFlash = SpiFlashIdentity{};
    BootChip(c.model);
    Identify();
    LoadCountingImage(10);
    gFlashRun.ProgrammedBytes = 10;
    c.program();
    ExpectTransfers(c.expected, sim::ChipModelName(c.model));
    EXPECT_EQ(gFlashRun.ProgrammedBytes, 10u);
  }
}

// Both add every byte they read to the ROM checksum; only the verify compares them with the
// image.
TEST_F(SpiCommandTest, VerifyAndChecksumReadTheWholeBankInOneFastRead) {
  struct Case {
    const char* name;
    std::function<void()> read;
  };
  const Case cases[] = {
      {"verify", [] { EXPECT_TRUE(SpiVerifyBank(4, 0, 0)); }},
      {"checksum", [] { SpiReadChecksum(4, 0, 0); }},
  };
  for (const Case& c : cases) {
    BootChip(sim::ChipModel::GenericJedec);
    Identify();
    LoadCountingImage(1);  // the rest of the bank is the 0xFF fill, as on a blank chip
    // Matches the single image byte 0x10, so the verify passes while the checksum has one byte
    // that differs from the fill.
    Notebook().Flash()[4 * BankSize] = 0x10;
    // A start other than zero shows that the reads add to the checksum and do not replace it.
    gFlashRun.RomChecksum = 5;
    SpiScript expected;
    expected.WriteDisable().WaitReady().Start().Command(0x0B).Address(4, 0, 0).Data(0x00).Read(0x10);
    for (uint32_t i = 1; i < BankSize; ++i) expected.Read(0xFF);
    expected.WaitReady();
    testing::internal::CaptureStdout();
    c.read();
    testing::internal::GetCapturedStdout();
    ExpectTransfers(expected, c.name);
    // 5 + 16 + 255 * 65535 = 16711446: the start value, the one image byte and the blank rest of
    // the bank.
    EXPECT_EQ(gFlashRun.RomChecksum, 5u + 0x10u + 0xFFu * (BankSize - 1)) << c.name;
  }
}

// No image is loaded: the checksum read compares nothing.
TEST_F(SpiCommandTest, ChecksumReadOfABlankBankAddsFF0000AndPrintsNothing) {
  BootChip(sim::ChipModel::GenericJedec);
  gFlashRun.RomChecksum = 5;
  testing::internal::CaptureStdout();
  SpiReadChecksum(0, 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(gFlashRun.RomChecksum, 5u + 0xFF0000u);
}

}  // namespace
}  // namespace enginetest
