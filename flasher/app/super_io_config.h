#pragma once
// Configuration registers of the Super I/O chip through its index/data port pair, the
// chip ID, and the bytes of its battery-backed RAM (BRAM, logical device 0x10).
#include <cstdint>

struct SuperIoState {
  int32_t SioIndexPort = 0x2E;      // data port is the index port + 1
  int32_t BramBaseRegister = 0x60;  // 0x60 for BRAM bank 0, 0x62 for bank 1
};
extern SuperIoState gSuperIo;

void SetSioIndexPort(int32_t port);
void SetBramBank(int32_t bank);

// Writes the entry key; done before every configuration access.
void SioEnterConfig();
void SioExitConfig();

// Leaves the configuration mode entered. 0 without port access while the port library's
// driver is not open.
int32_t SioReadRegister(uint8_t reg);

// Registers 0x20 (high, read first) and 0x21 (low).
int32_t ReadChipId();

void SioReadBaseAddress(uint8_t device, int32_t* high, int32_t* low);
void BramActivate();
// Activation, base lookup and one index/data access; nothing is cached between calls.
int32_t BramReadByte(int32_t index);
