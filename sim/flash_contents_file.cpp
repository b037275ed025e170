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

bool FlashFileWriter::Open(const std::string& path, std::string* error) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "r+b");
  if (file_ == nullptr) *error = path + ": cannot be opened for writing";
  return file_ != nullptr;
}

bool FlashFileWriter::Write(const std::vector<uint8_t>& contents, uint32_t first, uint32_t count,
                            std::string* error) {
  const bool written = std::fseek(file_, static_cast<long>(first), SEEK_SET) == 0 &&
                       std::fwrite(contents.data() + first, 1, count, file_) == count && std::fflush(file_) == 0;
  if (!written) *error = path_ + ": cannot be written";
  return written;
}

FlashFileWriter::~FlashFileWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

}  // namespace sim
