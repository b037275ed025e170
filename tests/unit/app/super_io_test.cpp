// The Super I/O configuration access, the BRAM, and the version texts, on the simulated
// notebook.
#include <gtest/gtest.h>

#include <algorithm>

#include "app_sim_fixture.h"
#include "flasher/app/Unit1_setting_page.h"
#include "flasher/app/ec_version_reader.h"
#include "flasher/app/super_io_config.h"
#include "flasher/engine/flash_procedure.h"
#include "flasher/engine/port_access.h"

namespace {

using SuperIoTest = AppOnSimulatorTest;

std::vector<sim::PortEvent> Writes(std::initializer_list<std::pair<uint16_t, uint8_t>> writes) {
  std::vector<sim::PortEvent> events;
  for (const auto& [port, value] : writes) events.push_back({true, port, value});
  return events;
}

TEST_F(SuperIoTest, BramByteRepeatsActivationAndBaseLookupEveryTime) {
  sim::NotebookConfig config;
  config.superIo.bramBase = {0x0070, 0x0A72};
  config.superIo.bram[1][0x10] = 0x42;
  Boot(config);
  SetBramBank(1);
  EXPECT_EQ(BramReadByte(0x10), 0x42);
  // The first ten writes are the activation, closed by 0x02 in register 0x02; the next seven open
  // the same device again and select register 0x62 for the base. Leaving out either part changes
  // the list and fails the test.
  std::vector<sim::PortEvent> expected = Writes({{0x2E, 0x87}, {0x2E, 0x01}, {0x2E, 0x55}, {0x2E, 0x55},
                                                 {0x2E, 0x07}, {0x2F, 0x10}, {0x2E, 0x30}, {0x2F, 0x01},
                                                 {0x2E, 0x02}, {0x2F, 0x02},
                                                 {0x2E, 0x87}, {0x2E, 0x01}, {0x2E, 0x55}, {0x2E, 0x55},
                                                 {0x2E, 0x07}, {0x2F, 0x10}, {0x2E, 0x62}});
  // The base comes as two bytes, 0x0A from register 0x62 and 0x72 from 0x63, which make the 0x0A72
  // of bank 1. The BRAM index then goes to that port, and the byte is read from the next one,
  // 0x0A73.
  expected.push_back({false, 0x2F, 0x0A});
  expected.push_back({true, 0x2E, 0x63});
  expected.push_back({false, 0x2F, 0x72});
  for (const auto& e : Writes({{0x2E, 0x02}, {0x2F, 0x02}, {0x0A72, 0x10}})) expected.push_back(e);
  expected.push_back({false, 0x0A73, 0x42});
  EXPECT_EQ(TakeTrace(), expected);
}

TEST_F(SuperIoTest, IndexPort4EUsesItsDataPortAndItsOwnLastKeyByte) {
  sim::NotebookConfig config;
  config.superIo.indexPort = 0x4E;
  config.superIo.chipId = 0x0123;
  Boot(config);
  SetSioIndexPort(0x4E);
  EXPECT_EQ(ChipIdText(ReadChipId()), L"0123");
  const std::vector<sim::PortEvent> trace = TakeTrace();
  // ASSERT ends the test on a shorter trace, where the fixed positions below would read past the
  // end. The id arrives high byte first, 0x01 at position 5 and 0x23 at position 11.
  ASSERT_EQ(trace.size(), 12u);
  EXPECT_EQ(trace[3], (sim::PortEvent{true, 0x4E, 0xAA}));
  EXPECT_EQ(trace[5], (sim::PortEvent{false, 0x4F, 0x01}));
  EXPECT_EQ(trace[11], (sim::PortEvent{false, 0x4F, 0x23}));
}

TEST_F(SuperIoTest, ChipIdWithoutAnOpenLibraryIsZeroWithoutPortAccess) {
  Boot();
  // The notebook stays the same while the flag changes, so the zero id comes from the flag alone;
  // once it is true again the chip answers.
  gPortAccess.PortDriverOpen = false;
  EXPECT_EQ(ChipIdText(ReadChipId()), L"0000");
  EXPECT_TRUE(TakeTrace().empty());
  gPortAccess.PortDriverOpen = true;
  EXPECT_EQ(ChipIdText(ReadChipId()), L"5A3C");
}

TEST_F(SuperIoTest, BramVersionTexts) {
  struct Case {
    std::vector<uint8_t> bytes;
    int32_t first;
    int32_t count;
    bool hex;
    const wchar_t* text;
  };
  // Of two bytes, the second is shown as a character in the hex form, 0x41 as A, and otherwise as
  // a decimal number after a point, 65. Five bytes are shown as characters with blanks between
  // them in both forms.
  const Case cases[] = {
      {{0x01, 0x41}, 0x10, 2, true, L"1A"},
      {{0x01, 0x41}, 0x10, 2, false, L"1.65"},
      {{0x56, 0x31, 0x30, 0x30, 0x37}, 0x20, 5, true, L"V 1 0 0 7"},
      {{0x56, 0x31, 0x30, 0x30, 0x37}, 0x20, 5, false, L"V 1 0 0 7"},
      {{0x07, 0x09}, 0xFF, 2, false, L"7.9"},  // indices 0xFF, then 0x00
      {{0x07, 0x09}, 0x7FFFFFFF, 2, false, L"7.9"},  // the same low bytes, at the top of the int range
  };
  for (const Case& c : cases) {
    sim::NotebookConfig config;
    // k is a size_t, so 0x7FFFFFFF + 1 is computed unsigned, without signed overflow, and the mask
    // turns it into index 0x00.
    for (size_t k = 0; k < c.bytes.size(); ++k) config.superIo.bram[0][(c.first + k) & 0xFF] = c.bytes[k];
    Boot(config);
    EXPECT_EQ(FormatBramVersion(c.first, c.count, c.hex), c.text) << c.first << " " << c.hex;
  }
}

TEST_F(SuperIoTest, EcSpaceVersionTexts) {
  struct Case {
    std::vector<uint8_t> bytes;
    uint8_t address;
    int32_t hex;
    int32_t countSetting;
    const wchar_t* text;
  };
  // In the hexadecimal form a second byte takes two digits, 0x0A as 0A, while a lone 0x05 is just
  // 5. A count setting of 1 reads one byte; 0 and 5 read two. Address 0xFF is followed by 0x00.
  const Case cases[] = {
      {{0x01, 0x0A}, 0x30, 1, 0, L"1.0A"}, {{0x01, 0x0A}, 0x30, 0, 0, L"1.10"}, {{0x1F}, 0x30, 1, 1, L"1F"},
      {{0x1F}, 0x30, 0, 1, L"31"},         {{0x05}, 0x30, 1, 1, L"5"},          {{0x02, 0x03}, 0xFF, 0, 5, L"2.3"},
  };
  for (const Case& c : cases) {
    sim::NotebookConfig config;
    for (size_t k = 0; k < c.bytes.size(); ++k) config.ecSpace[(c.address + k) & 0xFF] = c.bytes[k];
    Boot(config);
    EXPECT_EQ(ReadEcSpaceVersion(c.hex, c.address, c.countSetting), c.text) << int(c.address);
  }
}

TEST_F(SuperIoTest, AcpiProbeWithoutAnEcFailsAndRestoresTheChannelPorts) {
  sim::NotebookConfig config;
  config.faults.noAcpiEc = true;
  Boot(config);
  EXPECT_FALSE(AcpiEcProbe());
  // This notebook answers, so a true result also shows that the failed probe left nothing behind
  // that stops the next one.
  Boot();
  EXPECT_TRUE(AcpiEcProbe());
  // The poll after the write loops while the EC has not yet taken the byte.
  const std::vector<sim::PortEvent> trace = TakeTrace();
  // Four events mean at least one poll that still finds 0x02; with three, the all_of below would
  // pass over an empty range and check nothing.
  ASSERT_GE(trace.size(), 4u);
  EXPECT_EQ(std::vector<sim::PortEvent>(trace.begin(), trace.begin() + 2),
            (std::vector<sim::PortEvent>{{false, 0x66, 0x00}, {true, 0x66, 0x85}}));
  const sim::PortEvent stillFull{false, 0x66, 0x02};
  EXPECT_TRUE(std::all_of(trace.begin() + 2, trace.end() - 1, [&](const sim::PortEvent& e) { return e == stillFull; }));
  EXPECT_EQ(trace.back(), (sim::PortEvent{false, 0x66, 0x00}));
}

// How many EC-space reads and BRAM bytes ShowEcVersion makes for each ReadBytes value.
TEST_F(SuperIoTest, ShowEcVersionReadsAsManyBytesAsTheSettingsSay) {
  struct Case {
    bool bram;
    int32_t readBytes;
    int reads;
  };
  // The same setting counts differently: 1 means five bytes of BRAM but one of EC space, and 5
  // means five of BRAM but two of EC space.
  const Case cases[] = {{true, 0, 2},  {true, 1, 5},  {true, 2, 2},  {true, 5, 5},
                        {false, 0, 2}, {false, 1, 1}, {false, 2, 2}, {false, 5, 2}};
  for (const Case& c : cases) {
    Boot();
    form().UiSettings.FwVersionShow = 1;
    form().UiSettings.ReadMethod = c.bram;
    form().UiSettings.ReadBytes = c.readBytes;
    ShowEcVersion(form());
    int reads = 0;
    for (const sim::PortEvent& e : TakeTrace()) {
      // A BRAM byte writes 0x01 to 0x2F once, in its activation, and an EC-space byte sends 0x80
      // once. The EC-space condition ignores the port, so an address of 0x80 would be counted as
      // well.
      reads += c.bram ? (e.isWrite && e.port == 0x2F && e.value == 0x01) : (e.isWrite && e.value == 0x80);
    }
    EXPECT_EQ(reads, c.reads) << (c.bram ? "BRAM " : "EC space ") << c.readBytes;
  }
}

TEST_F(SuperIoTest, ShowEcVersionLeavesTheLabelWhenOffOrWhenTheProbeFails) {
  sim::NotebookConfig config;
  config.faults.noAcpiEc = true;
  Boot(config);
  form().UiSettings.FwVersionShow = 0;
  ShowEcVersion(form());
  EXPECT_TRUE(TakeTrace().empty());
  form().UiSettings.FwVersionShow = 2;
  ShowEcVersion(form());
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::wstring>{L"ACPI port Ack Fail!!PLS Check & OPEN!!"});
  EXPECT_EQ(form().Lbl_FW_ver->Caption(), L"00000");
}

// The EC stops answering after the first readout, having taken the read commands of the
// given number of bytes of the second: that readout shows nothing and says why.
TEST_F(SuperIoTest, EcThatStopsAnsweringDuringAReadoutLeavesTheLabelAndSaysSo) {
  struct Case {
    int32_t readBytes;
    int32_t hexDisplay;
    int bytesTaken;
  };
  const Case cases[] = {{1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}};
  for (const Case& c : cases) {
    NewWindow();
    const int bytesPerReadout = c.readBytes == 1 ? 1 : 2;
    // The argument numbers the read command that the EC no longer takes. For two bytes with one
    // taken it is 2 + 1 + 1 = 4: the first readout uses commands 1 and 2, the second gets the
    // third through and fails at the fourth.
    BootEcSpaceVersionUntilTheEcStops(bytesPerReadout + c.bytesTaken + 1);
    form().UiSettings.ReadBytes = c.readBytes;
    form().UiSettings.HexDisplay = c.hexDisplay;
    ShowEcVersion(form());
    const std::wstring first = form().Lbl_FW_ver->Caption();
    ASSERT_NE(first, L"00000");
    ShowEcVersion(form());
    const std::string label = "ReadBytes " + std::to_string(c.readBytes) + ", hex " + std::to_string(c.hexDisplay) +
                              ", " + std::to_string(c.bytesTaken) + " taken";
    EXPECT_EQ(form().Lbl_FW_ver->Caption(), first) << label;
    EXPECT_EQ(form().Lbl_status->Caption(), EcTimeoutText) << label;
    EXPECT_EQ(form().Memo_status->Lines(), std::vector<std::wstring>{EcTimeoutText}) << label;
    EXPECT_TRUE(MessageBoxTexts().empty()) << label;
  }
}

// A time-out belongs to the readout it happened in: once the EC answers again (its
// firmware restarted, here a healthy notebook in its place), the next readout reads it.
TEST_F(SuperIoTest, ReadoutAfterAnEarlierTimeOutReadsTheEcAgain) {
  BootEcSpaceVersionUntilTheEcStops(1);
  ShowEcVersion(form());
  ASSERT_EQ(form().Lbl_status->Caption(), EcTimeoutText);
  sim::NotebookConfig config;
  config.ecSpace[0x30] = 0x03;
  config.ecSpace[0x31] = 0x29;
  // There is no NewWindow here: only the notebook is replaced, so the label still has to change
  // from the failed readout. 0x29 is 41 in decimal, hence 3.41.
  Boot(config);
  ShowEcVersion(form());
  EXPECT_EQ(form().Lbl_FW_ver->Caption(), L"3.41");
}

// BRAM sits behind the Super I/O: an EC that stopped answering does not silence it.
TEST_F(SuperIoTest, BramReadoutAfterTheEcStoppedAnsweringStillShowsItsBytes) {
  BootEcSpaceVersionUntilTheEcStops(1);
  Notebook().Bram(0)[0x30] = 0x03;
  Notebook().Bram(0)[0x31] = 0x41;
  ShowEcVersion(form());
  ASSERT_EQ(form().Lbl_status->Caption(), EcTimeoutText);
  // From here the bytes come from BRAM, 0x41 as 65. The memo keeps its single line from the first
  // readout, so this one reports no time-out.
  form().UiSettings.ReadMethod = true;
  ShowEcVersion(form());
  EXPECT_EQ(form().Lbl_FW_ver->Caption(), L"3.65");
  EXPECT_EQ(form().Memo_status->Lines(), std::vector<std::wstring>{EcTimeoutText});
}

TEST_F(SuperIoTest, SetTakesThePortsAndTheChoicesOfThePage) {
  sim::NotebookConfig config;
  // These bytes tell the two forms apart: hexadecimal pads the second to 07, where decimal would
  // give 2.7.
  config.ecSpace[0] = 0x02;
  config.ecSpace[1] = 0x07;
  Boot(config);
  backend.Type(*form().Edt_CMD_PORT, L"66");
  backend.Type(*form().Edt_DATA_PORT, L"62");
  backend.Click(*form().ChkBox_EC_ver);
  backend.Click(*form().RdoBtn_ECSPACE_set);
  ASSERT_TRUE(backend.Click(*form().Btn_Set_CMDPORT));
  EXPECT_EQ(form().UiSettings.AcpiPort, 0x62);
  EXPECT_EQ(form().UiSettings.FwVersionShow, 1);
  EXPECT_FALSE(form().UiSettings.ReadMethod);
  EXPECT_EQ(form().UiSettings.HexDisplay, 1) << "neither OFF nor ON checked";
  EXPECT_EQ(form().Lbl_FW_ver->Caption(), L"2.07") << "read over the new ports, in the hexadecimal form";
  EXPECT_EQ(form().Lbl_chip->Caption(), L"5A3C");
  EXPECT_FALSE(gSettingPage.SettingBusy);
}

TEST_F(SuperIoTest, SetWithAPortFieldThatIsNoNumberStopsAndCanBePressedAgain) {
  Boot();
  backend.Type(*form().Edt_DATA_PORT, L"6Z");
  backend.Click(*form().Btn_Set_CMDPORT);
  const auto errors = backend.Entries(forms::RecordEntry::What::ErrorBox);
  ASSERT_EQ(errors.size(), 1u);
  // The 0x in the message shows that Set puts it before the field's text and then converts the
  // whole.
  EXPECT_EQ(errors[0].text, L"'0x6Z' is not a valid integer value.");
  EXPECT_EQ(form().UiSettings.AcpiPort, 0) << "settings untouched";
  EXPECT_FALSE(gSettingPage.SettingBusy);
  // Setting the flag by hand shows what a press meets while it is true: had the failed conversion
  // left it so, the next press would end in this message too.
  gSettingPage.SettingBusy = true;
  backend.Click(*form().Btn_Set_CMDPORT);
  EXPECT_EQ(MessageBoxTexts(), std::vector<std::wstring>{L"Pls wait Setting!!"});
}

}  // namespace
