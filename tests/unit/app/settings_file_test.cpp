/*
 * Loads settings bytes through the real window code and compares the results with exact values.
 * Tests mostly take the good text from Ini, swap the lines they are about, and pass the bytes to
 * Load or LoadAndSave, which write uiset.ini before calling LoadSettings and, for a round trip,
 * SaveSettings. The outcome is read from the record UiSettings, from the controls of form(), and
 * from the bytes left in uiset.ini. NewWindow separates repeated loads, so that nothing left by
 * one load can satisfy the checks of the next.
 */
#include <string>
#include <vector>

#include "app_fixture.h"
#include "flasher/app/settings_file.h"
#include "platform/forms/application.h"
#include "platform/forms/error.h"

namespace {

using What = forms::RecordEntry::What;

// The fifteen lines of a settings file; a test changes the ones it is about.
struct Ini {
  std::vector<std::string> lines = {
      "[Info]",         "ACPI PORT=0x62",   "FW VERSION SHOW=1",      "HEX DISPLAY=1",
      "Read Method=1",  "IO=1",             "BRAM BANK=1",            "Read BYTES=1",
      "BRAM Start index=0xFFFFFFF0",        "FlashEnd CMD=0xFE",      "AutoFlash=1",
      "Warring Show=1", "SilentRun=0",      "BinName=EC_\xE9t\xE9",   "END",
  };
  // Lines count from 1, so Set(2, ...) replaces lines[1]; at() throws for 0 and for 16. The
  // returned reference dies with a temporary Ini, so a test that keeps the result copies it.
  Ini& Set(size_t line, const std::string& text) {
    lines.at(line - 1) = text;
    return *this;
  }
  std::string Bytes(const std::string& lineEnd = "\r\n") const {
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i) bytes += lines[i] + (i + 1 < lines.size() ? lineEnd : "");
    return bytes;
  }
};

class SettingsFileTest : public AppTest {
 protected:
  // Loads the bytes; the conversion error's message, or "" when the load completed.
  std::wstring Load(const std::string& bytes) {
    WriteFile("uiset.ini", bytes);
    try {
      LoadSettings(form());
    } catch (const forms::ConversionError& error) {
      return error.Message();
    }
    return L"";
  }
  std::string LoadAndSave(const std::string& bytes) {
    // ASSERT cannot be used in a function that returns a string, so the save also runs after a
    // failed load.
    EXPECT_EQ(Load(bytes), L"");
    SaveSettings(form());
    return ReadFile("uiset.ini");
  }
};

TEST_F(SettingsFileTest, ASavedFileLoadsAndSavesBackByteForByte) {
  const std::string file = Ini().Bytes();
  EXPECT_EQ(LoadAndSave(file), file);
  const UiSettingsRecord& s = form().UiSettings;
  EXPECT_EQ(s.AcpiPort, 0x62);
  EXPECT_EQ(s.FwVersionShow, 1);
  EXPECT_EQ(s.HexDisplay, 1);
  EXPECT_TRUE(s.ReadMethod);
  EXPECT_TRUE(s.Io);
  EXPECT_TRUE(s.BramBank);
  EXPECT_EQ(s.ReadBytes, 1);
  // 0xFFFFFFF0 is held in 32 signed bits: 0xFFFFFFF0 - 0x100000000 = -16.
  EXPECT_EQ(s.BramStartIndex, -16);
  EXPECT_EQ(s.FlashEndCmd, 0xFE);
  EXPECT_TRUE(s.AutoFlash);
  EXPECT_TRUE(s.WarringShow);
  EXPECT_FALSE(s.SilentRun);
  EXPECT_EQ(s.BinName, L"EC_\u00E9t\u00E9");
}

TEST_F(SettingsFileTest, SwitchesGoBackAsZeroOrOneAndNumbersInTheirOwnForm) {
  // A leading blank, a minus sign, and hexadecimal marked by $ or x are all accepted. 98 returns
  // as 0x62 and $10 as 16, while -3, 5 and x7 belong to switches and come back as 1.
  const Ini in = Ini()
                     .Set(2, "ACPI PORT= 98")
                     .Set(3, "FW VERSION SHOW=2")
                     .Set(5, "Read Method=-3")
                     .Set(8, "Read BYTES=$10")
                     .Set(11, "AutoFlash=5")
                     .Set(13, "SilentRun=x7");
  const Ini out = Ini()
                      .Set(2, "ACPI PORT=0x62")
                      .Set(3, "FW VERSION SHOW=2")
                      .Set(5, "Read Method=1")
                      .Set(8, "Read BYTES=16")
                      .Set(11, "AutoFlash=1")
                      .Set(13, "SilentRun=1");
  EXPECT_EQ(LoadAndSave(in.Bytes()), out.Bytes());
}

TEST_F(SettingsFileTest, ThePortValueFillsTheDataAndCommandPortFields) {
  struct Case {
    const char* value;
    const wchar_t* data;
    const wchar_t* command;
  };
  // The command port is the data port plus 4, in at least four hexadecimal digits: 0x1FFFC + 4
  // gives 20000, uncut, and -1 + 4 gives 0003.
  const Case cases[] = {
      {"0x62", L"0062", L"0066"}, {"98", L"0062", L"0066"},         {"$3F0", L"03F0", L"03F4"},
      {"0x1FFFC", L"1FFFC", L"20000"}, {"-1", L"FFFFFFFF", L"0003"},
  };
  for (const Case& c : cases) {
    NewWindow();
    ASSERT_EQ(Load(Ini().Set(2, std::string("ACPI PORT=") + c.value).Bytes()), L"") << c.value;
    EXPECT_EQ(form().Edt_DATA_PORT->Text(), c.data) << c.value;
    EXPECT_EQ(form().Edt_CMD_PORT->Text(), c.command) << c.value;
  }
}

TEST_F(SettingsFileTest, TheWindowFollowsTheValuesThroughTheClickEvents) {
  struct Case {
    const char* show;
    const char* method;
    const char* io;
    const char* bank;
    bool panelShown;
    bool bramSettingShown;
    std::vector<std::string> handlersRun;
  };
  // IO=0 runs no handler, as RdoBtn_IO2E is checked even without a load. In the last row 2 counts
  // as on for both the panel and IO4E.
  const Case cases[] = {
      {"0", "0", "0", "0", false, false, {"RdoBtn_ECSPACE_set"}},
      {"1", "1", "1", "1", true, true, {"ChkBox_EC_ver", "RdoBtn_BRAM_set", "RdoBtn_IO4E", "RdoBtn_slt_bank1"}},
      {"2", "0", "2", "0", true, false, {"ChkBox_EC_ver", "RdoBtn_ECSPACE_set", "RdoBtn_IO4E"}},
  };
  for (const Case& c : cases) {
    NewWindow();
    std::vector<std::string> run;
    forms::Control* watched[] = {form().ChkBox_EC_ver,    form().RdoBtn_ECSPACE_set, form().RdoBtn_BRAM_set,
                                 form().RdoBtn_IO2E,      form().RdoBtn_IO4E,        form().RdoBtn_slt_bank0,
                                 form().RdoBtn_slt_bank1};
    for (forms::Control* control : watched) {
      auto* radio = dynamic_cast<forms::RadioButton*>(control);
      auto& event = radio ? radio->OnClick : static_cast<forms::CheckBox*>(control)->OnClick;
      // The new handler calls the old one after noting the name, so the window still reacts and
      // the visibility checks below mean something. It refers to run, so the load must happen
      // within the same pass.
      event = [&run, previous = event](forms::Control* sender) {
        run.push_back(sender->Name());
        if (previous) previous(sender);
      };
    }
    const Ini ini = Ini()
                        .Set(3, std::string("FW VERSION SHOW=") + c.show)
                        .Set(5, std::string("Read Method=") + c.method)
                        .Set(6, std::string("IO=") + c.io)
                        .Set(7, std::string("BRAM BANK=") + c.bank);
    ASSERT_EQ(Load(ini.Bytes()), L"");
    EXPECT_EQ(run, c.handlersRun) << "FW VERSION SHOW=" << c.show;
    EXPECT_EQ(form().Panel1->Visible(), c.panelShown);
    EXPECT_EQ(form().Label13->Visible(), c.panelShown);
    EXPECT_EQ(form().Lbl_FW_ver->Visible(), c.panelShown);
    EXPECT_EQ(form().GroupBox6->Visible(), c.bramSettingShown);
    EXPECT_EQ(form().UiSettings.FwVersionShow, std::stoi(c.show));
  }
}

TEST_F(SettingsFileTest, TheValueIsTheTextAfterTheLastEqualsSignUpToTheCarriageReturn) {
  // A cut at the first sign would leave "=0" for IO. FlashEnd=CMD is not the usual key, yet its
  // value arrives: a line is known by its position, not its name.
  ASSERT_EQ(Load(Ini().Set(6, "IO==0").Set(10, "FlashEnd=CMD=0xFC").Set(14, "BinName=a=b c").Bytes()), L"");
  EXPECT_FALSE(form().UiSettings.Io);
  EXPECT_EQ(form().UiSettings.FlashEndCmd, 0xFC);
  EXPECT_EQ(form().UiSettings.BinName, L"b c");
}

// A line is read up to its line feed and the value up to the carriage return, so a bare
// line feed ends up inside the value; written back in text mode, it gets its carriage return.
TEST_F(SettingsFileTest, ALineFeedInsideAValueIsWrittenBackAsTextModeWritesIt) {
  // The name is read as R3 plus the line feed, and 41 becomes the fifteenth line, which the save
  // does not keep. The name's line feed and its own line end are both written, so an empty line
  // stands before END.
  EXPECT_EQ(LoadAndSave(Ini().Set(14, "BinName=R3\n41").Bytes()), Ini().Set(14, "BinName=R3\r\n").Bytes());
}

TEST_F(SettingsFileTest, ABinNameKeepsUpTo41Characters) {
  // BinName= has 8 characters, so 41 more make a line of 49, the longest taken whole; the X would
  // be the fiftieth.
  const std::string name41(41, 'n');
  EXPECT_EQ(LoadAndSave(Ini().Set(14, "BinName=" + name41).Bytes()), Ini().Set(14, "BinName=" + name41).Bytes());
  NewWindow();
  EXPECT_EQ(LoadAndSave(Ini().Set(14, "BinName=" + name41 + "X").Bytes()), Ini().Set(14, "BinName=" + name41).Bytes());
  EXPECT_EQ(form().UiSettings.BinName, std::wstring(41, L'n'));
}

TEST_F(SettingsFileTest, AShortFileEndingAtTheNameLoadsWithoutTheRest) {
  Ini ini;
  // The name now ends with the file, without a carriage return. With 13 lines it is absent
  // altogether, which gives an empty name and no error, unlike an absent number.
  ini.lines.resize(14);
  ini.lines.back() = "BinName=last";
  ASSERT_EQ(Load(ini.Bytes()), L"");
  EXPECT_EQ(form().UiSettings.BinName, L"last");
  ini.lines.resize(13);
  NewWindow();
  ASSERT_EQ(Load(ini.Bytes()), L"");
  EXPECT_EQ(form().UiSettings.BinName, L"");
}

// Each bad file stops the load with the conversion error at the value it names, and the
// user's file is left exactly as it was.
TEST_F(SettingsFileTest, BadFilesStopAtTheirFirstBadValueAndAreNotWrittenBack) {
  struct Case {
    const char* name;
    std::string bytes;
    const wchar_t* error;
  };
  Ini missingLines;
  missingLines.lines.resize(6);
  // The text up to the sign has 17 characters; 0x, 28 zeros and 10 bring it to 49. The 0 added in
  // the case below is left over and read as the next line, which has no equals sign, hence the
  // empty value in the error.
  const std::string longLine = "BRAM Start index=0x" + std::string(28, '0') + "10";  // 49 characters, then "10"
  // A leading empty line moves [Info] to the port's place, where it has no sign. 0x1FC000000 needs
  // 33 bits. The texts with zero bytes give their lengths, 11 and 13, because a plain literal
  // would end at the first zero.
  const Case cases[] = {
      {"line feeds only", Ini().Bytes("\n"), L"'0x62\n' is not a valid integer value"},
      {"leading empty line", "\n" + Ini().Bytes(), L"'' is not a valid integer value"},
      {"leading empty CR LF line", "\r\n" + Ini().Bytes(), L"'' is not a valid integer value"},
      {"missing lines", missingLines.Bytes() + "\r\n", L"'' is not a valid integer value"},
      {"trailing blank", Ini().Set(4, "HEX DISPLAY=1 ").Bytes(), L"'1 ' is not a valid integer value"},
      {"letters", Ini().Set(8, "Read BYTES=two").Bytes(), L"'two' is not a valid integer value"},
      {"out of range", Ini().Set(10, "FlashEnd CMD=0x1FC000000").Bytes(), L"'0x1FC000000' is not a valid integer value"},
      {"empty value", Ini().Set(13, "SilentRun=").Bytes(), L"'' is not a valid integer value"},
      {"no equals sign", Ini().Set(12, "Warring Show 1").Bytes(), L"'' is not a valid integer value"},
      {"line too long", Ini().Set(9, longLine + "0").Bytes(), L"'' is not a valid integer value"},
      {"garbage", std::string("\x7f\x00\xff\n\xfe=\x01\r\n\x00=", 11), L"'\x01' is not a valid integer value"},
      {"zero byte before the sign", std::string("[Info]\r\n\x00=1\r\n", 13), L"'' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    NewWindow();
    EXPECT_EQ(Load(c.bytes), c.error) << c.name;
    // The flag is true although the load stopped, so it does not say that the values are complete;
    // the save must still leave the file alone.
    EXPECT_TRUE(gSettingsFile.SettingsLoaded) << c.name;
    SaveSettings(form());
    EXPECT_EQ(ReadFile("uiset.ini"), c.bytes) << c.name;
  }
}

TEST_F(SettingsFileTest, ALoadStoppedPartWayKeepsWhatTheWindowAlreadyShowsAndNoFields) {
  // Read Method is the fourth value: the three before it have already reached their controls,
  // while the record still holds its zeros.
  EXPECT_EQ(Load(Ini().Set(5, "Read Method=BRAM").Bytes()), L"'BRAM' is not a valid integer value");
  EXPECT_EQ(form().Edt_DATA_PORT->Text(), L"0062");
  EXPECT_TRUE(form().ChkBox_EC_ver->Checked());
  EXPECT_TRUE(form().RdoBtn_hex_disp_on->Checked());
  EXPECT_FALSE(form().RdoBtn_BRAM_set->Checked());
  EXPECT_EQ(form().UiSettings.AcpiPort, 0) << "no field is stored before the seventh value";
  EXPECT_EQ(form().UiSettings.FwVersionShow, 0);
}

TEST_F(SettingsFileTest, AMissingFileIsReportedAndRequestsQuitAndNothingIsSaved) {
  LoadSettings(form());
  const auto boxes = backend.Entries(What::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"ini Load fail,pls check uiset.ini!!");
  EXPECT_TRUE(forms::App().QuitRequested());
  EXPECT_FALSE(gSettingsFile.SettingsLoaded);
  // A load fills in at least four digits, so the three of 3F4 show the text from before any load.
  EXPECT_EQ(form().Edt_CMD_PORT->Text(), L"3F4");
  EXPECT_TRUE(form().RdoBtn_IO2E->Checked());
  SaveSettings(form());
  EXPECT_EQ(ReadFile("uiset.ini"), "<missing>");
}

}  // namespace
