/*
 * Writes a file under a temporary name and moves it to its final name once the bytes are flushed
 * and the handle is closed. Open, Write and Commit come in that order, and Discard removes what
 * was not committed. The handle_ pointer tells whether a temporary file of this writer exists,
 * even after its system handle has been closed.
 */
#include <windows.h>

#include <io.h>

#include "platform/os/file_write.h"
#include "platform/os/file_write_internal.h"

namespace os {

struct TempFileWriter::Handle {
  HANDLE file = INVALID_HANDLE_VALUE;
};

std::string LastSystemErrorText() {
  // Read first, before another call can replace the error code.
  const DWORD error = GetLastError();
  char* text = nullptr;
  // The system allocates this buffer, so it has to go back through LocalFree.
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length != 0 && text != nullptr ? std::string(text, length) : "system error " + std::to_string(error);
  if (text != nullptr) LocalFree(text);
  // System messages end in a full stop and a line break; trimmed, "Access is denied." can stand
  // inside a longer line.
  while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' ' ||
                              message.back() == '.')) {
    message.pop_back();
  }
  return message;
}

TempFileWriter::TempFileWriter(std::filesystem::path finalPath)
    : finalPath_(std::move(finalPath)), tempPath_(TempPathFor(finalPath_)) {}

TempFileWriter::~TempFileWriter() {
  if (!committed_) Discard();
}

bool TempFileWriter::Open() {
  Discard();
  committed_ = false;
  // What a crash left under the temporary name goes; a link is removed, never followed.
  DeleteFileW(tempPath_.c_str());
  // Share mode 0 keeps others from opening the file while it is written; CREATE_NEW fails if the
  // name exists again after the delete.
  const HANDLE file = CreateFileW(tempPath_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Fail(FileWriteStep::Create);
  handle_ = std::make_unique<Handle>();
  handle_->file = file;
  return true;
}

bool TempFileWriter::Write(const void* data, size_t size) {
  if (!handle_) return false;
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // WriteFile takes a 32-bit length, so large data goes in pieces of at most 256 MB: 600 MB is
    // written as 256, 256 and 88.
    const DWORD piece = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
    DWORD written = 0;
    // A write of zero bytes counts as a failure, since the loop would otherwise never end.
    if (!WriteFile(handle_->file, bytes, piece, &written, nullptr) || written == 0) return Fail(FileWriteStep::Write);
    bytes += written;
    size -= written;
  }
  return true;
}

bool TempFileWriter::Commit(ExistingFile existing) {
  if (!handle_) return false;
  // Flushed before the move, so the final name does not appear ahead of its contents.
  if (!FlushFileBuffers(handle_->file)) return Fail(FileWriteStep::Flush);
  const HANDLE file = handle_->file;
  // Cleared before closing so Discard cannot close it again; handle_ itself stays, so a failure
  // from here on still lets Discard delete the temporary file.
  handle_->file = INVALID_HANDLE_VALUE;
  if (!CloseHandle(file)) return Fail(FileWriteStep::Flush);
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (existing == ExistingFile::Replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (!MoveFileExW(tempPath_.c_str(), finalPath_.c_str(), flags)) return Fail(FileWriteStep::Rename);
  committed_ = true;
  handle_.reset();
  return true;
}

void TempFileWriter::Discard() {
  if (handle_ && handle_->file != INVALID_HANDLE_VALUE) CloseHandle(handle_->file);
  // Runs after the close above, because the file was opened without sharing and cannot be deleted
  // while open.
  if (handle_) DeleteFileW(tempPath_.c_str());
  handle_.reset();
}

bool RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Write-through makes the call return only when the move has reached the disk.
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Two stages: fflush hands the C library's buffer to the system, and _commit sends it to the disk.
bool FlushToDisk(std::FILE* file) { return std::fflush(file) == 0 && _commit(_fileno(file)) == 0; }

}  // namespace os
