/*
 * Opens a kit file with writers shut out and checks it through that same open file, which the
 * destructor closes.
 */
#include "launcher/held_kit_file.h"

#include <cerrno>

#include "platform/os/open_denying_writers.h"
#include "platform/os/program_files.h"

HeldKitFile::HeldKitFile(const std::string& kitDirectory, const std::string& fileName) {
  const std::string path = kitDirectory + fileName;
  errno = 0;
  file_ = os::OpenForReadingDenyingWriters(path.c_str());
  // Any other open failure still goes on to the check, with a null file_.
  if (file_ == nullptr && errno == ENOENT) return;
  // The launcher's own folder, the kit directory, by its whole name.
  mismatch_ = deployment::CheckKitFile(os::ProgramFolder(), fileName, file_);
}

HeldKitFile::~HeldKitFile() {
  if (file_ != nullptr) std::fclose(file_);
}
