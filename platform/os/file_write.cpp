/*
 * Builds the temporary name, records failures and replaces a whole file through one
 * TempFileWriter.
 */
#include "platform/os/file_write.h"

#include "platform/os/file_write_internal.h"

namespace os {

std::filesystem::path TempPathFor(const std::filesystem::path& finalPath) {
  std::filesystem::path temp = finalPath;
  temp += ".tmp";
  return temp;
}

bool TempFileWriter::Fail(FileWriteStep step) {
  failure_.step = step;
  // Read before Discard, whose own system calls could overwrite the last error.
  failure_.reason = LastSystemErrorText();
  Discard();
  return false;
}

bool ReplaceFileContents(const std::filesystem::path& path, const std::string& bytes, FileWriteFailure* failure) {
  TempFileWriter writer(path);
  // The chain stops at the first failing step, so Failure() describes that one.
  const bool written = writer.Open() && writer.Write(bytes.data(), bytes.size()) && writer.Commit(ExistingFile::Replace);
  if (!written && failure != nullptr) *failure = writer.Failure();
  return written;
}

}  // namespace os
