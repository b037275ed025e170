#pragma once
// The flasher's one window: TForm1 with every control, the settings it holds, its
// handlers, the form variable Form1 and ReportStatus.
#include <cstdint>
#include <string>

#include "deployment/run_log.h"
#include "platform/forms/button.h"
#include "platform/forms/check_box.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/group_box.h"
#include "platform/forms/label.h"
#include "platform/forms/memo.h"
#include "platform/forms/open_dialog.h"
#include "platform/forms/page_control.h"
#include "platform/forms/panel.h"
#include "platform/forms/progress_bar.h"
#include "platform/forms/radio_button.h"

// The settings record of uiset.ini; all zero, false or empty until LoadSettings.
struct UiSettingsRecord {
  int32_t AcpiPort = 0;
  int32_t FwVersionShow = 0;
  bool ReadMethod = false;
  bool Io = false;
  bool BramBank = false;
  int32_t ReadBytes = 0;
  int32_t BramStartIndex = 0;
  int32_t FlashEndCmd = 0;
  int32_t HexDisplay = 0;
  bool WarringShow = false;
  bool AutoFlash = false;
  bool SilentRun = false;
  std::wstring BinName;
};

// Outer heights of the window: pages only, and pages with the status history below.
constexpr int kShortWindowHeight = 253;
constexpr int kTallWindowHeight = 390;

class TForm1 : public forms::Form {
 public:
  TForm1();

  UiSettingsRecord UiSettings;

  forms::PageControl* PageControl1;
  forms::TabSheet* TabSheet1;
  forms::TabSheet* TabSheet2;
  forms::TabSheet* TabSheet3;

  // Page "Main".
  forms::Label* Label1;
  forms::Label* Lbl_chip;
  forms::Label* Label13;
  forms::Label* Lbl_FW_ver;
  forms::Label* Label17;
  forms::Label* Lbl_CheckSUM;
  forms::Button* Btn_loadFILE;
  forms::Button* Btn_Flash;
  forms::Label* Label2;
  forms::Label* Lbl_FilePath;
  forms::ProgressBar* ProgressBar1;
  forms::Label* Lbl_Process;
  forms::Label* Label4;
  forms::Label* Label3;
  forms::Label* Lbl_status;

  // Page "Setting".
  forms::GroupBox* GroupBox4;
  forms::Label* Label8;
  forms::Label* Label10;
  forms::Edit* Edt_CMD_PORT;
  forms::Label* Label9;
  forms::Label* Label11;
  forms::Edit* Edt_DATA_PORT;
  forms::CheckBox* ChkBox_EC_ver;
  forms::Panel* Panel1;
  forms::GroupBox* GroupBox7;
  forms::RadioButton* RdoBtn_ECSPACE_set;
  forms::RadioButton* RdoBtn_BRAM_set;
  forms::GroupBox* GroupBox9;
  forms::RadioButton* RdoBtn_hex_disp_off;
  forms::RadioButton* RdoBtn_hex_disp_on;
  forms::GroupBox* GroupBox6;
  forms::GroupBox* GroupBox1;
  forms::RadioButton* RdoBtn_IO2E;
  forms::RadioButton* RdoBtn_IO4E;
  forms::GroupBox* GroupBox3;
  forms::RadioButton* RdoBtn_slt_bank0;
  forms::RadioButton* RdoBtn_slt_bank1;
  forms::GroupBox* GroupBox8;
  forms::RadioButton* RdoBtn_Read_byte2;
  forms::RadioButton* RdoBtn_Read_byte5;
  forms::GroupBox* GroupBox5;
  forms::Button* Btn_get_checksun_BIN;
  forms::Label* Label14;
  forms::Label* Lbl_BIN_check;
  forms::Button* Btn_get_checksun_ROM;
  forms::Label* Label15;
  forms::Label* Lbl_ROM_check;
  forms::Button* Btn_Set_CMDPORT;

  // Page "about".
  forms::Label* Label5;

  // On the window, outside the pages; GroupBox2 and the two buttons below it are parked
  // below the client area at both heights.
  forms::Memo* Memo_status;
  forms::Button* Button2;
  forms::GroupBox* GroupBox2;
  forms::RadioButton* RdoBtn_FW_md1;
  forms::RadioButton* RdoBtn_FW_md2;
  forms::RadioButton* RdoBtn_FW_md3;
  forms::RadioButton* RdoBtn_FW_md4;
  forms::Button* Btn_ClsWin;
  forms::Button* Btn_openwin;
  forms::Label* Lbl_domain;
  forms::OpenDialog OpenDialog1;

  void FormCreate(forms::Control* sender);
  void FormActivate(forms::Control* sender);
  void FormDestroy(forms::Control* sender);

  void Lbl_statusDblClick(forms::Control* sender);
  void Button2Click(forms::Control* sender);
  void ChkBox_EC_verClick(forms::Control* sender);
  void RdoBtn_BRAM_setClick(forms::Control* sender);
  void RdoBtn_ECSPACE_setClick(forms::Control* sender);
  void RdoBtn_FW_md1Click(forms::Control* sender);
  void RdoBtn_FW_md2Click(forms::Control* sender);
  void RdoBtn_FW_md3Click(forms::Control* sender);
  void RdoBtn_FW_md4Click(forms::Control* sender);
  void Btn_ClsWinClick(forms::Control* sender);
  void Btn_openwinClick(forms::Control* sender);

  void RdoBtn_IO2EClick(forms::Control* sender);
  void RdoBtn_IO4EClick(forms::Control* sender);
  void RdoBtn_slt_bank0Click(forms::Control* sender);
  void RdoBtn_slt_bank1Click(forms::Control* sender);
  void Btn_Set_CMDPORTClick(forms::Control* sender);

  void Btn_loadFILEClick(forms::Control* sender);
  void Btn_FlashClick(forms::Control* sender);
  void Btn_get_checksun_BINClick(forms::Control* sender);
  void Btn_get_checksun_ROMClick(forms::Control* sender);

 private:
  bool activationDone_ = false;
  // The version-only run's log entry starts with the window, whose creation reads the version.
  RunLogEntry startedAtCreation_;
  void BuildMainPage();
  void BuildSettingPage();
  void BuildWindowControls();
  void ConnectHandlers();
  void ShowBramSettingUnlessEcSpace();
};

extern TForm1* Form1;

// Shows a status text: the caption of Lbl_status, then the same text, as the label holds
// it, as a new line of Memo_status, which is repainted at once.
void ReportStatus(const std::wstring& text);
