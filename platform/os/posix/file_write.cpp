#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "platform/os/file_write.h"
#include "platform/os/file_write_internal.h"

namespace os {

struct TempFileWriter::Handle {
  int fd = -1;
};

namespace {

std::multimap<std::string, FileWriteStep> gFileWriteFaults;
std::vector<std::string>* gDiskSteps = nullptr;

void Note(const std::string& step) {
  if (gDiskSteps) gDiskSteps->push_back(step);
}

std::string NameOf(const std::filesystem::path& path) { return path.filename().string(); }

// The name of the file an open descriptor writes to.
std::string NameOf(int fd) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
  return error ? "fd " + std::to_string(fd) : NameOf(target);
}

bool Sync(int fd, const std::string& name) {
  if (::fsync(fd) != 0) return false;
  Note("sync " + name);
  return true;
}

bool Renamed(int result, const std::filesystem::path& from, const std::filesystem::path& to) {
  if (result == 0) Note("rename " + NameOf(from) + " " + NameOf(to));
  return result == 0;
}

// True (errno set as the system would) when a test made this step fail for this name.
bool Faulted(const std::filesystem::path& path, FileWriteStep step) {
  const auto range = gFileWriteFaults.equal_range(path.filename().string());
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second == step) {
      errno = step == FileWriteStep::Write ? ENOSPC : EIO;
      return true;
    }
  }
  return false;
}

// The folder's entry for a renamed file reaches the disk too.
void FlushFolder(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  Sync(fd, "folder");
  ::close(fd);
}

}  // namespace

// Reads errno, so it must be called before another system call overwrites it.
std::string LastSystemErrorText() { return std::strerror(errno); }

void SetFileWriteFault(const std::string& fileName, FileWriteStep step) { gFileWriteFaults.emplace(fileName, step); }
void ClearFileWriteFaults() { gFileWriteFaults.clear(); }
void RecordDiskSteps(std::vector<std::string>* steps) { gDiskSteps = steps; }

TempFileWriter::TempFileWriter(std::filesystem::path finalPath)
    : finalPath_(std::move(finalPath)), tempPath_(TempPathFor(finalPath_)) {}

TempFileWriter::~TempFileWriter() {
  if (!committed_) Discard();
}

bool TempFileWriter::Open() {
  // Reopening drops a temporary file still in progress from this writer.
  Discard();
  committed_ = false;
  // What a crash left under the temporary name goes; a link is removed, never followed.
  ::unlink(tempPath_.c_str());
  if (Faulted(finalPath_, FileWriteStep::Create)) return Fail(FileWriteStep::Create);
  // O_EXCL makes the open fail if something takes the name again after the unlink.
  const int fd = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(FileWriteStep::Create);
  handle_ = std::make_unique<Handle>();
  handle_->fd = fd;
  return true;
}

bool TempFileWriter::Write(const void* data, size_t size) {
  if (!handle_) return false;
  if (Faulted(finalPath_, FileWriteStep::Write)) return Fail(FileWriteStep::Write);
  const auto* bytes = static_cast<const char*>(data);
  // write may take only part of the bytes, so the loop moves on by what was taken; an interrupted
  // call is simply repeated.
  while (size > 0) {
    const ssize_t written = ::write(handle_->fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Fail(FileWriteStep::Write);
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool TempFileWriter::Commit(ExistingFile existing) {
  if (!handle_) return false;
  if (Faulted(finalPath_, FileWriteStep::Flush) || !Sync(handle_->fd, NameOf(tempPath_))) {
    return Fail(FileWriteStep::Flush);
  }
  const int fd = handle_->fd;
  handle_->fd = -1;
  if (::close(fd) != 0) return Fail(FileWriteStep::Flush);
  if (Faulted(finalPath_, FileWriteStep::Rename)) return Fail(FileWriteStep::Rename);
  int renamed;
  if (existing == ExistingFile::Replace) {
    renamed = ::rename(tempPath_.c_str(), finalPath_.c_str());
  } else {
    // One step that fails when the name is taken; a file system without it gets a hard
    // link, which fails the same way.
    renamed = ::renameat2(AT_FDCWD, tempPath_.c_str(), AT_FDCWD, finalPath_.c_str(), RENAME_NOREPLACE);
    if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
      renamed = ::link(tempPath_.c_str(), finalPath_.c_str());
      if (renamed == 0) ::unlink(tempPath_.c_str());
    }
  }
  if (!Renamed(renamed, tempPath_, finalPath_)) return Fail(FileWriteStep::Rename);
  committed_ = true;
  handle_.reset();
  FlushFolder(finalPath_);
  return true;
}

void TempFileWriter::Discard() {
  if (handle_ && handle_->fd >= 0) ::close(handle_->fd);
  // A set handle_ means Open created the file; after a failed Open or a successful Commit nothing
  // is unlinked.
  if (handle_) ::unlink(tempPath_.c_str());
  handle_.reset();
}

bool RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (Faulted(to, FileWriteStep::Rename)) return false;
  if (!Renamed(::rename(from.c_str(), to.c_str()), from, to)) return false;
  FlushFolder(to);
  return true;
}

bool FlushToDisk(std::FILE* file) {
  if (Faulted("*", FileWriteStep::Flush)) return false;
  return std::fflush(file) == 0 && Sync(::fileno(file), NameOf(::fileno(file)));
}

}  // namespace os
