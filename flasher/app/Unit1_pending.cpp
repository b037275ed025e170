// Handlers whose work arrives with the start-up, Super I/O and manual-tool modules; until
// then the controls are wired to them and a click changes nothing.
#include "flasher/app/Unit1.h"

void TForm1::FormCreate(forms::Control*) {}
void TForm1::FormActivate(forms::Control*) {}
void TForm1::FormDestroy(forms::Control*) {}

void TForm1::RdoBtn_IO2EClick(forms::Control*) {}
void TForm1::RdoBtn_IO4EClick(forms::Control*) {}
void TForm1::RdoBtn_slt_bank0Click(forms::Control*) {}
void TForm1::RdoBtn_slt_bank1Click(forms::Control*) {}
void TForm1::Btn_Set_CMDPORTClick(forms::Control*) {}

void TForm1::Btn_loadFILEClick(forms::Control*) {}
void TForm1::Btn_FlashClick(forms::Control*) {}
void TForm1::Btn_get_checksun_BINClick(forms::Control*) {}
void TForm1::Btn_get_checksun_ROMClick(forms::Control*) {}
