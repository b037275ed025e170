#pragma once
// The file that keeps a simulated flash chip's contents between runs: the raw bytes,
// exactly as large as the flash.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sim {

// Reads the file into *contents; a missing file is created erased (all 0xFF). A file of
// another size than the flash is an error, not something to pad or cut.
bool LoadFlashContents(const std::string& path, uint32_t flashSize, std::vector<uint8_t>* contents,
                       std::string* error);

bool SaveFlashContents(const std::string& path, const std::vector<uint8_t>& contents, std::string* error);

// The file kept open to write parts of the contents into it where they lie, each part
// handed to the system before Write returns, so it outlives the program that wrote it.
class FlashFileWriter {
 public:
  // An existing file of the flash's size, as LoadFlashContents leaves it.
  bool Open(const std::string& path, std::string* error);
  bool Write(const std::vector<uint8_t>& contents, uint32_t first, uint32_t count, std::string* error);
  ~FlashFileWriter();

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

}  // namespace sim
