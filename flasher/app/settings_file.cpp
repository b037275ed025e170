#include "flasher/app/settings_file.h"

#include <cstdint>
#include <memory>
#include <string>

#include "deployment/settings_lines.h"
#include "flasher/app/Unit1.h"
#include "flasher/app/narrow_text.h"
#include "flasher/app/text_mode.h"
#include "platform/forms/ansi_text.h"
#include "platform/forms/application.h"
#include "platform/forms/int_conversion.h"
#include "platform/forms/message_box.h"
#include "platform/os/file_write.h"

SettingsFileState gSettingsFile;

namespace {

const char kFileName[] = "uiset.ini";
constexpr int kQuitCodeNoSettings = 18;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Each call uses up one line, so the order of the calls decides which setting gets which value. An
// empty or missing line gives an empty string, which is no integer and ends the load with an
// exception.
int32_t ReadInteger(std::FILE* file) { return forms::StrToInt(forms::AnsiToWide(ReadSettingValue(file))); }

// A value as "0x" and uppercase hexadecimal digits; a negative one as its 32 bits.
std::string HexText(int32_t value) {
  // Large enough for any 32-bit value: -1 gives "0xFFFFFFFF", ten characters and the terminating
  // zero.
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(static_cast<uint32_t>(value)));
  return text;
}

// At least four uppercase hexadecimal digits; a negative value as its 32 bits.
std::wstring PortText(uint32_t port) {
  wchar_t text[16];
  std::swprintf(text, sizeof text / sizeof text[0], L"%04X", port);
  return text;
}

}  // namespace

void LoadSettings(TForm1& window) {
  File file(std::fopen(kFileName, "rb"), &std::fclose);
  if (!file) {
    forms::ShowMessage(L"ini Load fail,pls check uiset.ini!!");
    forms::App().PostQuit(kQuitCodeNoSettings);
    return;
  }
  gSettingsFile.SettingsLoaded = true;
  std::FILE* f = file.get();
  SkipFirstSettingsLine(f);

  const int32_t port = ReadInteger(f);
  window.Edt_DATA_PORT->SetText(PortText(static_cast<uint32_t>(port)));
  window.Edt_CMD_PORT->SetText(PortText(static_cast<uint32_t>(port) + 4));

  const int32_t show = ReadInteger(f);
  window.ChkBox_EC_ver->SetChecked(show != 0);
  window.Label13->SetVisible(show != 0);
  window.Lbl_FW_ver->SetVisible(show != 0);

  const int32_t hex = ReadInteger(f);
  (hex != 0 ? window.RdoBtn_hex_disp_on : window.RdoBtn_hex_disp_off)->SetChecked(true);

  const int32_t method = ReadInteger(f);
  (method != 0 ? window.RdoBtn_BRAM_set : window.RdoBtn_ECSPACE_set)->SetChecked(true);
  window.GroupBox6->SetVisible(method != 0);

  const int32_t io = ReadInteger(f);
  (io != 0 ? window.RdoBtn_IO4E : window.RdoBtn_IO2E)->SetChecked(true);

  const int32_t bank = ReadInteger(f);
  (bank != 0 ? window.RdoBtn_slt_bank1 : window.RdoBtn_slt_bank0)->SetChecked(true);

  const int32_t bytes = ReadInteger(f);
  (bytes != 0 ? window.RdoBtn_Read_byte5 : window.RdoBtn_Read_byte2)->SetChecked(true);

  UiSettingsRecord& s = window.UiSettings;
  s.AcpiPort = port;
  s.FwVersionShow = show;
  s.HexDisplay = hex;
  s.ReadMethod = method != 0;
  s.Io = io != 0;
  s.BramBank = bank != 0;
  s.ReadBytes = bytes;

  s.BramStartIndex = ReadInteger(f);
  s.FlashEndCmd = ReadInteger(f);
  s.AutoFlash = ReadInteger(f) != 0;
  s.WarringShow = ReadInteger(f) != 0;
  s.SilentRun = ReadInteger(f) != 0;
  gSettingsFile.BinNameBytes = ReadSettingValue(f);
  s.BinName = forms::AnsiToWide(gSettingsFile.BinNameBytes);
  gSettingsFile.LoadCompleted = true;
}

bool SaveSettings(const TForm1& window) {
  if (!gSettingsFile.SettingsLoaded || !gSettingsFile.LoadCompleted) return false;

  const UiSettingsRecord& s = window.UiSettings;
  std::string binName = gSettingsFile.BinNameBytes;
  // The loaded bytes are reused while the name is unchanged. A changed name without an 8-bit form
  // is written as empty.
  if (s.BinName != forms::AnsiToWide(binName)) binName = NarrowText(s.BinName).value_or("");

  const auto hex = HexText;
  const auto decimal = [](int32_t v) { return std::to_string(v); };
  const auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
  // The line order is that of the reads in LoadSettings, after the header line it skips.
  // TextModeBytes adds the carriage returns at which ReadSettingValue ends a value.
  const std::string text = "[Info]\n"
                           "ACPI PORT=" + hex(s.AcpiPort) + "\n"
                           "FW VERSION SHOW=" + decimal(s.FwVersionShow) + "\n"
                           "HEX DISPLAY=" + decimal(s.HexDisplay) + "\n"
                           "Read Method=" + flag(s.ReadMethod) + "\n"
                           "IO=" + flag(s.Io) + "\n"
                           "BRAM BANK=" + flag(s.BramBank) + "\n"
                           "Read BYTES=" + decimal(s.ReadBytes) + "\n"
                           "BRAM Start index=" + hex(s.BramStartIndex) + "\n"
                           "FlashEnd CMD=" + hex(s.FlashEndCmd) + "\n"
                           "AutoFlash=" + flag(s.AutoFlash) + "\n"
                           "Warring Show=" + flag(s.WarringShow) + "\n"
                           "SilentRun=" + flag(s.SilentRun) + "\n"
                           "BinName=" + binName + "\nEND";
  // Through a temporary file renamed over the old one: a write that fails leaves the
  // user's file as it was.
  return os::ReplaceFileContents(kFileName, TextModeBytes(text));
}
