// The design state of TForm1: every control with its place, size, caption, font, initial
// state and keyboard order. Coordinates are in pixels at 96 dots per inch, relative to the
// control's container.
#include "flasher/app/Unit1.h"

#include <tuple>
#include <utility>

namespace {

const wchar_t kHeadingFace[] = L"微軟正黑體";
// The heading face is written in non-ASCII characters, so the compiler must read this file in the
// encoding it is saved in, or the font name no longer matches.
const forms::Font kLargeFont{kHeadingFace, 21, true};
const forms::Font kMediumFont{kHeadingFace, 13, true};
const forms::Font kBoldDefaultFont{L"Tahoma", 11, true};

// Returns the control it was given, with its own type, so a call can wrap Add and still be
// assigned to a typed member of the form. Labels leave tabOrder at 0.
template <class T>
T* Place(T* control, int left, int top, int width, int height, int tabOrder = 0) {
  control->SetBounds(left, top, width, height);
  control->SetTabOrder(tabOrder);
  return control;
}

template <class T>
T* Captioned(T* control, const wchar_t* caption) {
  control->SetCaption(caption);
  return control;
}

}  // namespace

// The order of the steps matters. The tab sheets must exist before the page builders hang controls
// on them, and ConnectHandlers comes last because it dereferences the controls. Until then no
// handler is set, so the SetChecked calls that pick defaults cannot reach one.
TForm1::TForm1() : Form("TForm1", "Form1") {
  SetCaption(L"Korrin");
  SetClientSize(503, 225);
  SetFont(forms::Font{});
  SetAlphaBlend(true);
  // Value 0 makes the window fully transparent at first. FormActivate raises it to 255 when the
  // window is to be seen, and hides the window instead for a silent automatic flash.
  SetAlphaBlendValue(0);

  PageControl1 = Place(Add<forms::PageControl>(this, "PageControl1"), 8, 8, 487, 208, 0);
  TabSheet1 = Captioned(Add<forms::TabSheet>(PageControl1, "TabSheet1"), L"Main");
  TabSheet2 = Captioned(Add<forms::TabSheet>(PageControl1, "TabSheet2"), L"Setting");
  TabSheet3 = Captioned(Add<forms::TabSheet>(PageControl1, "TabSheet3"), L"about");
  PageControl1->SetActivePage(TabSheet1);

  BuildMainPage();
  BuildSettingPage();
  BuildWindowControls();
  ConnectHandlers();
}

void TForm1::BuildMainPage() {
  auto label = [this](const char* name, const wchar_t* caption, int left, int top, int width, int height) {
    return Captioned(Place(Add<forms::Label>(TabSheet1, name), left, top, width, height), caption);
  };
  Label1 = label("Label1", L"Chip:  QZ", 13, 3, 80, 26);
  Lbl_chip = label("Lbl_chip", L"0000", 94, 3, 52, 26);
  Label13 = label("Label13", L"FW Version:", 179, 3, 120, 26);
  Lbl_FW_ver = label("Lbl_FW_ver", L"00000", 313, 3, 65, 26);
  Label17 = label("Label17", L"CheckSum:", 122, 43, 112, 26);
  Lbl_CheckSUM = label("Lbl_CheckSUM", L"00000", 254, 43, 65, 26);
  for (forms::Label* large : {Label1, Lbl_chip, Label13, Lbl_FW_ver, Label17, Lbl_CheckSUM}) large->SetFont(kLargeFont);
  // Hidden, but still in use: ShowEcVersion stores the version in Lbl_FW_ver, and the run log and
  // the version file take it from that caption.
  Label13->SetVisible(false);
  Lbl_FW_ver->SetVisible(false);

  Btn_loadFILE = Captioned(Place(Add<forms::Button>(TabSheet1, "Btn_loadFILE"), 74, 75, 113, 25, 0), L"Load *.Bin");
  Btn_loadFILE->SetFont(kMediumFont);
  Btn_Flash = Captioned(Place(Add<forms::Button>(TabSheet1, "Btn_Flash"), 276, 75, 116, 25, 2), L"Flash");
  // A copy, so that the red colour reaches the Flash button and not the load button, which shares
  // kMediumFont.
  forms::Font red = kMediumFont;
  red.color = forms::kRed;
  Btn_Flash->SetFont(red);

  Label2 = label("Label2", L"FILE PATH :", 14, 107, 57, 13);
  // This caption is data as well as display: Btn_loadFILEClick stores the chosen path here, and
  // the flash and BIN checksum handlers open the file it names. It starts empty, hence the width
  // of 0.
  Lbl_FilePath = label("Lbl_FilePath", L"", 74, 107, 0, 13);

  ProgressBar1 = Place(Add<forms::ProgressBar>(TabSheet1, "ProgressBar1"), 13, 131, 396, 25, 1);
  ProgressBar1->style = forms::ProgressStyle::Marquee;
  ProgressBar1->marqueeInterval = 1;
  ProgressBar1->smooth = true;
  ProgressBar1->step = 100;

  Lbl_Process = label("Lbl_Process", L"00", 425, 137, 14, 13);
  Label4 = label("Label4", L"%", 447, 137, 13, 13);
  Lbl_Process->SetFont(kBoldDefaultFont);
  Label4->SetFont(kBoldDefaultFont);
  Label3 = label("Label3", L"Status :", 14, 157, 38, 13);
  Lbl_status = label("Lbl_status", L"Pls Load Bin file", 58, 157, 87, 13);
  // The hand cursor marks the label as something to click; ConnectHandlers gives it a double-click
  // handler.
  Lbl_status->SetCursor(forms::Cursor::HandPoint);
}

void TForm1::BuildSettingPage() {
  auto label = [this](forms::Control* parent, const char* name, const wchar_t* caption, int left, int top) {
    return Captioned(Place(Add<forms::Label>(parent, name), left, top, 0, 13), caption);
  };
  auto group = [this](forms::Control* parent, const char* name, const wchar_t* caption, int left, int top,
                      int width, int height, int tabOrder) {
    return Captioned(Place(Add<forms::GroupBox>(parent, name), left, top, width, height, tabOrder), caption);
  };
  // A pair of radio buttons, one below the other, as wide as their group allows.
  auto radios = [this](forms::GroupBox* parent, const char* first, const wchar_t* firstCaption, const char* second,
                       const wchar_t* secondCaption, int left, int top, int secondTop) {
    // Read from the group's bounds, so the group must be placed before its buttons. GroupBox7 is
    // 97 wide: 97 - 3 - 4 leaves 90 pixels, while GroupBox1 with 58 leaves 58 - 6 - 4 = 48.
    const int width = parent->GetBounds().width - left - 4;
    auto* a = Captioned(Place(Add<forms::RadioButton>(parent, first), left, top, width, 17, 0), firstCaption);
    auto* b = Captioned(Place(Add<forms::RadioButton>(parent, second), left, secondTop, width, 17, 1), secondCaption);
    return std::make_pair(a, b);
  };

  GroupBox4 = group(TabSheet2, "GroupBox4", L"Setting ACPI PORT", 3, 9, 142, 72, 0);
  Label8 = label(GroupBox4, "Label8", L"CMD PORT", 11, 16);
  Label10 = label(GroupBox4, "Label10", L"0x", 72, 16);
  Edt_CMD_PORT = Place(Add<forms::Edit>(GroupBox4, "Edt_CMD_PORT"), 90, 13, 39, 21, 0);
  // Hexadecimal digits without a prefix, because PortFromField puts "0x" in front: "3F4" becomes
  // 0x3F4, which is 1012. Text that already carries the prefix would become "0x0x3F4", which is
  // not a number.
  Edt_CMD_PORT->SetText(L"3F4");
  Label9 = label(GroupBox4, "Label9", L"DATA PORT", 11, 40);
  Label11 = label(GroupBox4, "Label11", L"0x", 72, 40);
  Edt_DATA_PORT = Place(Add<forms::Edit>(GroupBox4, "Edt_DATA_PORT"), 90, 37, 39, 21, 1);
  Edt_DATA_PORT->SetText(L"3F0");

  Btn_Set_CMDPORT = Captioned(Place(Add<forms::Button>(TabSheet2, "Btn_Set_CMDPORT"), 424, 152, 52, 25, 1), L"Set");
  ChkBox_EC_ver =
      Captioned(Place(Add<forms::CheckBox>(TabSheet2, "ChkBox_EC_ver"), 151, 3, 138, 17, 2), L"Check EC F/W Version");

  Panel1 = Place(Add<forms::Panel>(TabSheet2, "Panel1"), 151, 20, 205, 157, 3);
  // Hiding the panel hides the groups inside it, but their buttons exist and Btn_Set_CMDPORTClick
  // still reads them. GroupBox6 is hidden separately, so the BRAM options appear only when both it
  // and the panel are visible.
  Panel1->SetVisible(false);
  GroupBox7 = group(Panel1, "GroupBox7", L"Read Mathod", 0, 0, 97, 57, 1);
  // The tie fills the two members in the order of the pair, upper button first. Swapping the
  // members without the names and captions would reverse what Btn_Set_CMDPORTClick stores.
  std::tie(RdoBtn_ECSPACE_set, RdoBtn_BRAM_set) =
      radios(GroupBox7, "RdoBtn_ECSPACE_set", L"EC SPACE", "RdoBtn_BRAM_set", L"BRAM", 3, 16, 37);
  GroupBox9 = group(Panel1, "GroupBox9", L"Version Hex display", 103, 0, 97, 57, 2);
  GroupBox9->SetFont(forms::Font{L"Tahoma", 9, false});
  std::tie(RdoBtn_hex_disp_off, RdoBtn_hex_disp_on) =
      radios(GroupBox9, "RdoBtn_hex_disp_off", L"OFF", "RdoBtn_hex_disp_on", L"ON", 3, 16, 37);

  GroupBox6 = group(Panel1, "GroupBox6", L"BRAM Setting", 0, 60, 201, 82, 0);
  GroupBox6->SetVisible(false);
  // Each pair gets a group box of its own because radio buttons exclude one another within their
  // container; in a shared one, choosing a bank would clear the I/O choice.
  GroupBox1 = group(GroupBox6, "GroupBox1", L"I/O", 4, 15, 58, 64, 0);
  std::tie(RdoBtn_IO2E, RdoBtn_IO4E) = radios(GroupBox1, "RdoBtn_IO2E", L"2E/2F", "RdoBtn_IO4E", L"4E/4F", 6, 16, 39);
  GroupBox3 = group(GroupBox6, "GroupBox3", L"BRAM", 67, 15, 61, 64, 1);
  std::tie(RdoBtn_slt_bank0, RdoBtn_slt_bank1) =
      radios(GroupBox3, "RdoBtn_slt_bank0", L"Bank0", "RdoBtn_slt_bank1", L"Bank1", 6, 16, 39);
  GroupBox8 = group(GroupBox6, "GroupBox8", L"Read Byte", 134, 15, 61, 64, 2);
  std::tie(RdoBtn_Read_byte2, RdoBtn_Read_byte5) =
      radios(GroupBox8, "RdoBtn_Read_byte2", L"2Bytes", "RdoBtn_Read_byte5", L"5Bytes", 6, 16, 39);
  // With these three defaults, "Set" stores false for Io and BramBank and 0 for ReadBytes, and 0
  // makes a BRAM readout take two bytes.
  RdoBtn_IO2E->SetChecked(true);
  RdoBtn_slt_bank0->SetChecked(true);
  RdoBtn_Read_byte2->SetChecked(true);

  GroupBox5 = group(TabSheet2, "GroupBox5", L"CheckSUM Test ", 3, 86, 142, 75, 4);
  Btn_get_checksun_BIN = Captioned(Place(Add<forms::Button>(GroupBox5, "Btn_get_checksun_BIN"), 3, 20, 33, 25, 0), L"Get");
  // The zeros to the right of these captions are replaced by sums in decimal, which can be much
  // longer: a blank 64 KB bank gives 65536 * 255 = 16711680.
  Label14 = label(GroupBox5, "Label14", L"BIN =", 47, 25);
  Lbl_BIN_check = label(GroupBox5, "Lbl_BIN_check", L"0000", 90, 25);
  Btn_get_checksun_ROM = Captioned(Place(Add<forms::Button>(GroupBox5, "Btn_get_checksun_ROM"), 3, 46, 33, 25, 1), L"Get");
  Label15 = label(GroupBox5, "Label15", L"ROM =", 47, 51);
  Lbl_ROM_check = label(GroupBox5, "Lbl_ROM_check", L"0000", 90, 51);

  // KORRINFLASH_VERSION has to expand to a string literal, since it is joined to the text by
  // literal concatenation.
  Label5 = Captioned(Place(Add<forms::Label>(TabSheet3, "Label5"), 125, 80, 247, 13),
                     L"KorrinFlash EC firmware flasher, version " KORRINFLASH_VERSION);
}

// Everything here starts at 240 pixels or lower, while the client area is 225 high, so these
// controls lie outside the window at its initial size. They must still exist, because handlers
// write to the memo and are wired to the buttons.
void TForm1::BuildWindowControls() {
  Memo_status = Place(Add<forms::Memo>(this, "Memo_status"), 8, 240, 487, 89, 1);
  Memo_status->verticalScrollBar = true;
  Button2 = Captioned(Place(Add<forms::Button>(this, "Button2"), 420, 337, 75, 25, 2), L"Scroll up");

  GroupBox2 = Captioned(Place(Add<forms::GroupBox>(this, "GroupBox2"), 247, 386, 146, 176, 3), L"FW Version Read Method");
  auto mode = [this](const char* name, const wchar_t* caption, int top, int tabOrder) {
    return Captioned(Place(Add<forms::RadioButton>(GroupBox2, name), 8, top, 130, 17, tabOrder), caption);
  };
  RdoBtn_FW_md1 = mode("RdoBtn_FW_md1", L"BRAM,0x10~0x11", 12, 0);
  RdoBtn_FW_md2 = mode("RdoBtn_FW_md2", L"BRAM,0x12~0x15", 28, 1);
  RdoBtn_FW_md3 = mode("RdoBtn_FW_md3", L"BRAM,0x20~0x21", 45, 2);
  RdoBtn_FW_md4 = mode("RdoBtn_FW_md4", L"EC SPACE", 61, 3);
  RdoBtn_FW_md4->SetChecked(true);

  // The handlers of these two buttons also run without a click: Btn_FlashClick calls the first
  // before flashing and the second afterwards.
  Btn_ClsWin = Captioned(Place(Add<forms::Button>(this, "Btn_ClsWin"), 8, 410, 75, 25, 4), L"dis Win");
  Btn_openwin = Captioned(Place(Add<forms::Button>(this, "Btn_openwin"), 89, 410, 75, 25, 5), L"open Win");

  Lbl_domain = Place(Add<forms::Label>(this, "Lbl_domain"), 215, 279, 7, 35);
  // Switched off before the font is set, so that neither the larger font nor a later caption
  // resizes the label from 7 by 35.
  Lbl_domain->SetAutoSize(false);
  Lbl_domain->SetFont(forms::Font{L"Tahoma", 27, true});

  OpenDialog1.filter = L"BIN FILE|*.bin";
}

void TForm1::ConnectHandlers() {
  // Turns a member function into a callback. The inner lambda copies the form pointer and the
  // handler, so it outlives bind itself but must not be called once the form is gone.
  auto bind = [this](void (TForm1::*handler)(forms::Control*)) {
    return [this, handler](forms::Control* sender) { (this->*handler)(sender); };
  };
  // Only stored here. FormCreate uses the port fields and labels, so it must be raised after
  // construction has finished.
  OnCreate = bind(&TForm1::FormCreate);
  OnActivate = bind(&TForm1::FormActivate);
  OnDestroy = bind(&TForm1::FormDestroy);

  Lbl_status->OnDblClick = bind(&TForm1::Lbl_statusDblClick);
  Button2->OnClick = bind(&TForm1::Button2Click);
  ChkBox_EC_ver->OnClick = bind(&TForm1::ChkBox_EC_verClick);
  RdoBtn_BRAM_set->OnClick = bind(&TForm1::RdoBtn_BRAM_setClick);
  RdoBtn_ECSPACE_set->OnClick = bind(&TForm1::RdoBtn_ECSPACE_setClick);
  RdoBtn_FW_md1->OnClick = bind(&TForm1::RdoBtn_FW_md1Click);
  RdoBtn_FW_md2->OnClick = bind(&TForm1::RdoBtn_FW_md2Click);
  RdoBtn_FW_md3->OnClick = bind(&TForm1::RdoBtn_FW_md3Click);
  RdoBtn_FW_md4->OnClick = bind(&TForm1::RdoBtn_FW_md4Click);
  Btn_ClsWin->OnClick = bind(&TForm1::Btn_ClsWinClick);
  Btn_openwin->OnClick = bind(&TForm1::Btn_openwinClick);

  // These four act at once on the index port or the bank. The byte count and hex display buttons
  // get no handler here; "Set" reads their state.
  RdoBtn_IO2E->OnClick = bind(&TForm1::RdoBtn_IO2EClick);
  RdoBtn_IO4E->OnClick = bind(&TForm1::RdoBtn_IO4EClick);
  RdoBtn_slt_bank0->OnClick = bind(&TForm1::RdoBtn_slt_bank0Click);
  RdoBtn_slt_bank1->OnClick = bind(&TForm1::RdoBtn_slt_bank1Click);
  Btn_Set_CMDPORT->OnClick = bind(&TForm1::Btn_Set_CMDPORTClick);

  Btn_loadFILE->OnClick = bind(&TForm1::Btn_loadFILEClick);
  Btn_Flash->OnClick = bind(&TForm1::Btn_FlashClick);
  Btn_get_checksun_BIN->OnClick = bind(&TForm1::Btn_get_checksun_BINClick);
  Btn_get_checksun_ROM->OnClick = bind(&TForm1::Btn_get_checksun_ROMClick);
}
