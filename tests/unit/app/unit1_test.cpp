/*
 * Checks how the main window reacts to input, without a real desktop. The AppTest fixture supplies
 * the form and a backend that plays clicks into the controls and records what the program does to
 * them. A test either compares that record, where the order of effects matters, or reads the
 * resulting control state from the form. Most checks lean on the window's state at creation, which
 * the last test pins down in detail.
 */
#include <string>
#include <vector>

#include "app_fixture.h"

namespace {

using What = forms::RecordEntry::What;
using Lines = std::vector<std::wstring>;

using Unit1Test = AppTest;

// The same text goes in twice on purpose. All six entries must appear, so a repeated status is
// neither dropped nor merged: the label is written again and the memo gains a second identical
// line, each followed by its own repaint.
TEST_F(Unit1Test, ReportStatusShowsTheTextInTheLabelThenAsAMemoLineAndRepaintsTheMemo) {
  ReportStatus(L"Erase Bank 0 ...");
  ReportStatus(L"Erase Bank 0 ...");
  EXPECT_EQ(backend.DescribedRecord(), (Lines{
                                           L"Lbl_status Caption \"Erase Bank 0 ...\"",
                                           L"Memo_status MemoLine \"Erase Bank 0 ...\"",
                                           L"Memo_status Repaint",
                                           L"Lbl_status Caption \"Erase Bank 0 ...\"",
                                           L"Memo_status MemoLine \"Erase Bank 0 ...\"",
                                           L"Memo_status Repaint",
                                       }));
  EXPECT_EQ(form().Memo_status->Lines(), (Lines{L"Erase Bank 0 ...", L"Erase Bank 0 ..."}));
}

TEST_F(Unit1Test, TheStatusLabelOpensTheTallWindowAndScrollUpReturnsToTheShortOne) {
  EXPECT_EQ(form().Height(), kShortWindowHeight) << "a 28-pixel frame around the 225-pixel client area";
  const int width = form().Width();
  // The second pass repeats the action in the state it has already reached. A handler that toggled
  // the height would pass the first round and fail here; the click loop below does the same for
  // the way back.
  for (int i = 0; i < 2; ++i) {
    backend.DoubleClick(*form().Lbl_status);
    EXPECT_EQ(form().Height(), kTallWindowHeight);
  }
  for (int i = 0; i < 2; ++i) {
    backend.Click(*form().Button2);
    EXPECT_EQ(form().Height(), kShortWindowHeight);
  }
  EXPECT_EQ(form().Width(), width);
}

// Which window-level controls lie inside the client area at each outer height.
TEST_F(Unit1Test, TheTallWindowRevealsTheMemoAndScrollUpButNeverTheParkedControls) {
  // Tests the bottom edge only: a control ending exactly at the client height still counts as
  // inside, one cut off by a single pixel does not.
  const auto inside = [this](forms::Control* c) {
    const forms::Bounds& b = c->GetBounds();
    return b.top + b.height <= form().ClientHeight();
  };
  EXPECT_TRUE(inside(form().PageControl1));
  EXPECT_FALSE(inside(form().Memo_status));
  EXPECT_FALSE(inside(form().Button2));
  form().Lbl_statusDblClick(nullptr);
  EXPECT_TRUE(inside(form().Memo_status));
  EXPECT_TRUE(inside(form().Button2));
  // Stricter than a failed inside(): the top edge itself must be at or below the client area, so
  // not even a strip of these controls shows in the tall window.
  for (forms::Control* parked : std::vector<forms::Control*>{form().GroupBox2, form().Btn_ClsWin, form().Btn_openwin}) {
    EXPECT_GE(parked->GetBounds().top, form().ClientHeight()) << parked->Name();
  }
}

TEST_F(Unit1Test, TheVersionCheckBoxShowsAndHidesThePanelAndBothVersionLabels) {
  const std::vector<forms::Control*> shown{form().Panel1, form().Label13, form().Lbl_FW_ver};
  for (forms::Control* c : shown) EXPECT_FALSE(c->Visible()) << c->Name();
  backend.Click(*form().ChkBox_EC_ver);
  for (forms::Control* c : shown) EXPECT_TRUE(c->Visible()) << c->Name();
  backend.Click(*form().ChkBox_EC_ver);
  for (forms::Control* c : shown) EXPECT_FALSE(c->Visible()) << c->Name();
}

TEST_F(Unit1Test, TheReadMethodDecidesWhetherTheBramSettingShows) {
  EXPECT_FALSE(form().RdoBtn_BRAM_set->Checked());
  EXPECT_FALSE(form().RdoBtn_ECSPACE_set->Checked());
  EXPECT_FALSE(form().GroupBox6->Visible()) << "neither method checked at creation";
  backend.Click(*form().RdoBtn_BRAM_set);
  EXPECT_TRUE(form().GroupBox6->Visible());
  backend.Click(*form().RdoBtn_ECSPACE_set);
  EXPECT_FALSE(form().GroupBox6->Visible());
}

TEST_F(Unit1Test, TheParkedReadMethodButtonsShowTheBramSettingForEveryChoiceButEcSpace) {
  EXPECT_TRUE(form().RdoBtn_FW_md4->Checked());
  forms::RadioButton* bram[] = {form().RdoBtn_FW_md1, form().RdoBtn_FW_md2, form().RdoBtn_FW_md3};
  for (forms::RadioButton* choice : bram) {
    // Hides the group again before each choice. Without this the group shown by the first choice
    // would still be visible, and the later ones would pass without doing anything.
    backend.Click(*form().RdoBtn_FW_md4);
    EXPECT_FALSE(form().GroupBox6->Visible());
    backend.Click(*choice);
    EXPECT_TRUE(form().GroupBox6->Visible()) << choice->Name();
  }
}

TEST_F(Unit1Test, TheFlashRunButtonsKeepTheWindowAsItIs) {
  backend.Click(*form().Btn_ClsWin);
  backend.Click(*form().Btn_openwin);
  EXPECT_EQ(form().GetBorderStyle(), forms::BorderStyle::Single);
  EXPECT_TRUE(backend.Record().empty());
}

TEST_F(Unit1Test, TheWindowStartsTransparentOnTheMainPageWithItsDesignTexts) {
  EXPECT_TRUE(form().AlphaBlend());
  EXPECT_EQ(form().AlphaBlendValue(), 0);
  EXPECT_EQ(form().ClientWidth(), 503);
  EXPECT_EQ(form().PageControl1->ActivePage(), form().TabSheet1);
  EXPECT_EQ(form().Label1->Caption(), L"Chip:  QZ");
  EXPECT_EQ(form().Lbl_status->Caption(), L"Pls Load Bin file");
  EXPECT_EQ(form().Edt_CMD_PORT->Text(), L"3F4");
  EXPECT_EQ(form().Edt_DATA_PORT->Text(), L"3F0");
  EXPECT_EQ(form().GroupBox5->Caption(), L"CheckSUM Test ");
  EXPECT_TRUE(form().RdoBtn_IO2E->Checked());
  EXPECT_TRUE(form().RdoBtn_slt_bank0->Checked());
  EXPECT_TRUE(form().RdoBtn_Read_byte2->Checked());
  EXPECT_FALSE(form().RdoBtn_hex_disp_off->Checked());
  EXPECT_FALSE(form().RdoBtn_hex_disp_on->Checked());
  EXPECT_EQ(form().OpenDialog1.filter, L"BIN FILE|*.bin");
  // The port boxes above already show texts while the settings still hold zero and an empty name,
  // so creating the window does not fill UiSettings.
  EXPECT_EQ(form().UiSettings.AcpiPort, 0);
  EXPECT_TRUE(form().UiSettings.BinName.empty());
}

}  // namespace
