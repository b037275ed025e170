#pragma once
// The file that keeps a simulated flash chip's contents between runs: the raw bytes,
// exactly as large as the flash.
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Reads the file into *contents; a missing file is created erased (all 0xFF). A file of
// another size than the flash is an error, not something to pad or cut.
bool LoadFlashContents(const std::string& path, uint32_t flashSize, std::vector<uint8_t>* contents,
                       std::string* error);

bool SaveFlashContents(const std::string& path, const std::vector<uint8_t>& contents, std::string* error);

}  // namespace sim
