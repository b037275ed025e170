#pragma once
// The bytes the flasher and the EC's flash handler agree on, and the 8042 keyboard
// controller's. The simulated notebook answers with the same constants.
#include <cstdint>

// Channel status bits (ACPI embedded-controller interface; 8042 uses bit 1 alone).
constexpr uint8_t EcStatusOutputFull = 0x01;
constexpr uint8_t EcStatusInputFull = 0x02;

// Channel ports at process start; the settings and the Set button replace them.
constexpr uint16_t DefaultStatusPort = 0x3F4;
constexpr uint16_t DefaultCommandPort = 0x3F4;
constexpr uint16_t DefaultDataPort = 0x3F0;

// Normal-mode command: switch into flash mode and answer one byte in the data port.
constexpr uint8_t EcCmdEnterFlashMode = 0xDC;
// The answer with which the flash handler accepts flash mode (the PC's customary
// acknowledge byte, as the keyboard controller also uses it).
constexpr uint8_t FlashModeAck = 0xFA;

// Follow-mode sub-commands, each written to the command port.
constexpr uint8_t FollowCmdStart = 0x01;
constexpr uint8_t FollowCmdSendCommand = 0x02;
constexpr uint8_t FollowCmdSendData = 0x03;
constexpr uint8_t FollowCmdReadByte = 0x04;
constexpr uint8_t FollowCmdEnd = 0x05;

// End of flash-mode work as the ROM checksum tool sends it; flash runs send the
// configured FlashEnd command instead.
constexpr uint8_t EcCmdRomChecksumEnd = 0xFC;

// The 8042 keyboard controller.
constexpr uint16_t KbcStatusPort = 0x64;
constexpr uint16_t KbcCommandPort = 0x64;
constexpr uint16_t KbcDataPort = 0x60;
constexpr uint8_t KbcCmdDisableKeyboard = 0xAD;
constexpr uint8_t KbcCmdEnableKeyboard = 0xAE;
