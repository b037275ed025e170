// The handlers of the "Setting" page that choose the Super I/O port pair and BRAM bank,
// and "Set", which applies the page to the EC channel and the settings.
#include <cstdio>

#include "flasher/app/Unit1.h"
#include "flasher/app/Unit1_setting_page.h"
#include "flasher/app/ec_version_reader.h"
#include "flasher/app/super_io_config.h"
#include "flasher/engine/ec_flash_channel.h"
#include "platform/forms/int_conversion.h"
#include "platform/forms/message_box.h"
#include "protocol/super_io.h"

SettingPageState gSettingPage;

std::wstring ChipIdText(int32_t chipId) {
  wchar_t buffer[16];
  std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%04X", static_cast<unsigned>(chipId));
  return buffer;
}

namespace {
int32_t PortFromField(const forms::Edit& field) { return forms::StrToInt(L"0x" + field.Text()); }
}  // namespace

void TakeChannelPortsFromFields(const TForm1& window) {
  gEcChannel.StatusPort = static_cast<uint32_t>(PortFromField(*window.Edt_CMD_PORT));
  gEcChannel.CommandPort = static_cast<uint32_t>(PortFromField(*window.Edt_CMD_PORT));
  gEcChannel.DataPort = static_cast<uint32_t>(PortFromField(*window.Edt_DATA_PORT));
}

void TForm1::RdoBtn_IO2EClick(forms::Control*) { SetSioIndexPort(SioIndexPort2E); }
void TForm1::RdoBtn_IO4EClick(forms::Control*) { SetSioIndexPort(SioIndexPort4E); }
void TForm1::RdoBtn_slt_bank0Click(forms::Control*) { SetBramBank(0); }
void TForm1::RdoBtn_slt_bank1Click(forms::Control*) { SetBramBank(1); }

void TForm1::Btn_Set_CMDPORTClick(forms::Control*) {
  if (gSettingPage.SettingBusy) {
    forms::ShowMessage(L"Pls wait Setting!!");
    return;
  }
  gSettingPage.SettingBusy = true;
  // A field that is not a number ends the handler with the conversion error; the next
  // press of "Set" must still work.
  struct ClearBusy {
    ~ClearBusy() { gSettingPage.SettingBusy = false; }
  } clearBusy;

  TakeChannelPortsFromFields(*this);
  UiSettings.AcpiPort = static_cast<int32_t>(gEcChannel.DataPort);
  UiSettings.FwVersionShow = ChkBox_EC_ver->Checked() ? 1 : 0;
  UiSettings.ReadMethod = !RdoBtn_ECSPACE_set->Checked();
  UiSettings.Io = !RdoBtn_IO2E->Checked();
  UiSettings.BramBank = !RdoBtn_slt_bank0->Checked();
  UiSettings.ReadBytes = RdoBtn_Read_byte2->Checked() ? 0 : 1;
  UiSettings.HexDisplay = RdoBtn_hex_disp_off->Checked() ? 0 : 1;
  ShowEcVersion(*this);
  Lbl_chip->SetCaption(ChipIdText(ReadChipId()));
}
