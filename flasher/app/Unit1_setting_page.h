#pragma once
// State of the "Setting" page's handlers and the chip ID as the window shows it.
#include <cstdint>
#include <string>

class TForm1;

struct SettingPageState {
  bool SettingBusy = false;  // "Set" is running
};
extern SettingPageState gSettingPage;

// At least four upper-case hexadecimal digits.
std::wstring ChipIdText(int32_t chipId);

// The EC channel ports from the window's port fields (hexadecimal without prefix): status
// and command port from the command field, data port from the data field, in that order.
// A field that is no number raises the conversion error; ports taken before it keep their
// new values.
void TakeChannelPortsFromFields(const TForm1& window);
