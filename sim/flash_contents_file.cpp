/*
 * Loads and saves a flash image as raw bytes; a load that finds nothing to open goes on to save a
 * fresh erased image.
 */
#include "sim/flash_contents_file.h"

#include <fstream>
#include <iterator>
#include <utility>

namespace sim {

bool LoadFlashContents(const std::string& path, uint32_t flashSize, std::vector<uint8_t>* contents,
                       std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *contents = std::vector<uint8_t>(flashSize, 0xFF);
    return SaveFlashContents(path, *contents, error);
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The bytes move to the caller only after this check, so a wrong size leaves *contents as it
  // was.
  if (bytes.size() != flashSize) {
    *error = path + ": holds " + std::to_string(bytes.size()) + " bytes, the flash has " + std::to_string(flashSize);
    return false;
  }
  *contents = std::move(bytes);
  return true;
}

bool SaveFlashContents(const std::string& path, const std::vector<uint8_t>& contents, std::string* error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
  // Closing flushes what is still buffered, so the test below also catches a write that fails only
  // then, as on a full disk.
  file.close();
  if (!file) {
    *error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace sim
