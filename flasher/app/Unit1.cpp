// TForm1's handlers that only change what the window shows, and ReportStatus.
#include "flasher/app/Unit1.h"

// Has to point to the window before the first ReportStatus, which uses it without a check.
TForm1* Form1 = nullptr;

void ReportStatus(const std::wstring& text) {
  Form1->Lbl_status->SetCaption(text);
  Form1->Memo_status->AddLine(Form1->Lbl_status->Caption());
  // Painted now, so the line shows even while the caller keeps the message loop waiting.
  Form1->Memo_status->Repaint();
}

void TForm1::Lbl_statusDblClick(forms::Control*) { SetHeight(kTallWindowHeight); }

void TForm1::Button2Click(forms::Control*) { SetHeight(kShortWindowHeight); }

void TForm1::ChkBox_EC_verClick(forms::Control*) {
  const bool on = ChkBox_EC_ver->Checked();
  Panel1->SetVisible(on);
  Label13->SetVisible(on);
  Lbl_FW_ver->SetVisible(on);
}

// This handler, the next one and ShowBramSettingUnlessEcSpace all set GroupBox6, so the latest
// click decides whether it shows.
void TForm1::RdoBtn_BRAM_setClick(forms::Control*) { GroupBox6->SetVisible(true); }

void TForm1::RdoBtn_ECSPACE_setClick(forms::Control*) { GroupBox6->SetVisible(false); }

// Reads the state of RdoBtn_FW_md4 and not the sender, so all four handlers can share it; only
// that button hides the group.
void TForm1::ShowBramSettingUnlessEcSpace() { GroupBox6->SetVisible(!RdoBtn_FW_md4->Checked()); }
void TForm1::RdoBtn_FW_md1Click(forms::Control*) { ShowBramSettingUnlessEcSpace(); }
void TForm1::RdoBtn_FW_md2Click(forms::Control*) { ShowBramSettingUnlessEcSpace(); }
void TForm1::RdoBtn_FW_md3Click(forms::Control*) { ShowBramSettingUnlessEcSpace(); }
void TForm1::RdoBtn_FW_md4Click(forms::Control*) { ShowBramSettingUnlessEcSpace(); }

// Called around a flash run; the window keeps its look.
void TForm1::Btn_ClsWinClick(forms::Control*) {}
void TForm1::Btn_openwinClick(forms::Control*) { SetBorderStyle(forms::BorderStyle::Single); }
