#pragma once
// The state of one flash run, shared by the flash procedure, the SPI commands and the
// checksum tools. Reset at the start of every run; it keeps its final values afterwards.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

constexpr uint32_t BankSize = 0x10000;
constexpr uint32_t HalfSize = 0x8000;

struct FlashRunState {
  std::FILE* ImageFile = nullptr;  // held by the FlashRunScope of the run's caller
  // The whole image as the run read it at its start, before the keyboard went off: erase,
  // program, verify and BIN checksum all work on this copy, whatever happens to the file
  // later. Held, like ImageFile, by the FlashRunScope that opened the image.
  std::vector<uint8_t> Image;
  uint32_t ImageSize = 0;  // Image.size()
  uint16_t ImageSectorCount = 0;   // image length in 4 KB units, rounded up
  // One 64 KB bank as two 32 KB halves (offsets 0x0000-0x7FFF and 0x8000-0xFFFF);
  // held by a FlashRunScope.
  std::unique_ptr<uint8_t[]> FlashImage[2];
  uint8_t BanksLoaded = 0;
  uint32_t ProgrammedBytes = 0;
  uint32_t BinChecksum = 0;
  uint32_t RomChecksum = 0;
};
extern FlashRunState gFlashRun;
