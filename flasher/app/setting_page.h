#pragma once
// State of the "Setting" page's handlers and the chip ID as the window shows it.
#include <cstdint>
#include <string>

struct SettingPageState {
  bool SettingBusy = false;  // "Set" is running
};
extern SettingPageState gSettingPage;

// At least four upper-case hexadecimal digits.
std::wstring ChipIdText(int32_t chipId);
