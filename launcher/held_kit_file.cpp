#include "launcher/held_kit_file.h"

#include <cerrno>

#include "platform/os/open_denying_writers.h"

HeldKitFile::HeldKitFile(const std::string& kitDirectory, const std::string& fileName) {
  const std::string path = kitDirectory + fileName;
  errno = 0;
  file_ = os::OpenForReadingDenyingWriters(path.c_str());
  if (file_ == nullptr && errno == ENOENT) return;
  mismatch_ = deployment::CheckKitFile(kitDirectory, fileName, file_);
}

HeldKitFile::~HeldKitFile() {
  if (file_ != nullptr) std::fclose(file_);
}
