#pragma once
// The 8042 keyboard controller: the ports, the status bit and the commands with which the
// flasher switches the keyboard interface off for a flash run and on again.
#include <cstdint>

constexpr uint16_t KbcStatusPort = 0x64;
constexpr uint16_t KbcCommandPort = 0x64;
constexpr uint16_t KbcDataPort = 0x60;

constexpr uint8_t KbcStatusInputFull = 0x02;

constexpr uint8_t KbcCmdDisableKeyboard = 0xAD;
constexpr uint8_t KbcCmdEnableKeyboard = 0xAE;
