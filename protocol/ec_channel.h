#pragma once
// The EC channel: what the flasher and the EC firmware's handler say over the channel's
// command/status and data ports, in normal mode and in flash mode.
#include <cstdint>

// Status bits, in the layout of the ACPI embedded-controller interface.
constexpr uint8_t EcStatusOutputFull = 0x01;
constexpr uint8_t EcStatusInputFull = 0x02;

// Normal-mode command: switch into flash mode and answer one byte in the data port.
constexpr uint8_t EcCmdEnterFlashMode = 0xDC;
// The answer with which the flash handler accepts flash mode (the PC's customary
// acknowledge byte, as the keyboard controller also uses it).
constexpr uint8_t FlashModeAck = 0xFA;

// Normal-mode EC-space read: the command, then the address as data; the answer in the
// data port. It belongs to the channel because the version readout sends it there (the
// ACPI EC ports are only probed); the ACPI EC interface takes the same byte, its own read
// command.
constexpr uint8_t EcCmdReadEcSpace = 0x80;

// Follow-mode sub-commands, each written to the command port.
constexpr uint8_t FollowCmdStart = 0x01;
constexpr uint8_t FollowCmdSendCommand = 0x02;
constexpr uint8_t FollowCmdSendData = 0x03;
constexpr uint8_t FollowCmdReadByte = 0x04;
constexpr uint8_t FollowCmdEnd = 0x05;

// End of flash-mode work as the ROM checksum tool sends it; flash runs send the
// configured FlashEnd command instead.
constexpr uint8_t EcCmdRomChecksumEnd = 0xFC;
