#pragma once
// The Super I/O chip's configuration space and its BRAM logical device, from which the
// flasher reads the chip ID and the firmware version.
#include <cstdint>

// Super I/O index ports; the data port is the index port + 1.
constexpr uint16_t SioIndexPort2E = 0x2E;
constexpr uint16_t SioIndexPort4E = 0x4E;

// Configuration-mode entry key written to the index port before every configuration
// access: three common bytes, then a fourth that depends on the index port.
constexpr uint8_t SioEntryKey[3] = {0x87, 0x01, 0x55};
constexpr uint8_t SioEntryKeyLastFor2E = 0x55;
constexpr uint8_t SioEntryKeyLastOther = 0xAA;

// Configuration registers.
constexpr uint8_t SioRegConfigControl = 0x02;  // writing 0x02 leaves configuration mode
constexpr uint8_t SioConfigExit = 0x02;
constexpr uint8_t SioRegLogicalDevice = 0x07;
constexpr uint8_t SioRegChipIdHigh = 0x20;
constexpr uint8_t SioRegChipIdLow = 0x21;
constexpr uint8_t SioRegActivate = 0x30;
constexpr uint8_t SioActivate = 0x01;
constexpr uint8_t SioRegBramBank0Base = 0x60;  // high byte; 0x61 low byte
constexpr uint8_t SioRegBramBank1Base = 0x62;  // high byte; 0x63 low byte

constexpr uint8_t SioBramLogicalDevice = 0x10;
