#pragma once
// Switches the keyboard interface off before a flash run and on after it, through the
// 8042 keyboard controller.
#include <cstdint>

constexpr uint32_t KbcPollLimitMs = 30;

// Writes the command even when the controller never showed an empty input buffer;
// true when its input buffer was empty again within the limit after the write.
bool KbcSendCommand(uint8_t command);
