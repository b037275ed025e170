#pragma once
// The SPI NOR flash behind the EC: the opcodes the flasher relays through follow mode and
// the status register bits the chip answers with.
#include <cstdint>

constexpr uint8_t SpiOpJedecId = 0x9F;
constexpr uint8_t SpiOpLegacyId = 0xAB;
constexpr uint8_t SpiOpReadStatus = 0x05;
constexpr uint8_t SpiOpWriteEnable = 0x06;
constexpr uint8_t SpiOpWriteDisable = 0x04;
constexpr uint8_t SpiOpEnableStatusWrite = 0x50;
constexpr uint8_t SpiOpWriteStatus = 0x01;
constexpr uint8_t SpiOpErase1K = 0xD7;
constexpr uint8_t SpiOpErase32K = 0x52;
constexpr uint8_t SpiOpEraseBlock = 0xD8;  // 64 KB
constexpr uint8_t SpiOpPageProgram = 0x02;
constexpr uint8_t SpiOpAaiByte = 0xAF;
constexpr uint8_t SpiOpAaiWord = 0xAD;
constexpr uint8_t SpiOpFastRead = 0x0B;

constexpr uint8_t SpiStatusBusy = 0x01;
constexpr uint8_t SpiStatusWriteEnabled = 0x02;
// The block-protect bits; all set, they protect the whole array.
constexpr uint8_t SpiStatusProtectAll = 0x0C;
