#pragma once
// Files written so that a crash, a full disk or a power cut never leaves one half-written:
// the bytes go to a temporary file in the same folder (the final name with ".tmp" added),
// are flushed to disk, and only then is the temporary file renamed to the final name. A
// write that fails at any step leaves the final name as it was and removes its own
// temporary file.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace os {

enum class FileWriteStep { Create, Write, Flush, Rename };

struct FileWriteFailure {
  FileWriteStep step = FileWriteStep::Create;
  std::string reason;  // the system's text, without a final full stop
};

// What the rename does to a file already there under the final name.
enum class ExistingFile { Replace, Keep };

// One file written under its temporary name, then committed to its final one.
class TempFileWriter {
 public:
  explicit TempFileWriter(std::filesystem::path finalPath);
  // A writer that was not committed closes and removes its temporary file.
  ~TempFileWriter();
  TempFileWriter(const TempFileWriter&) = delete;
  TempFileWriter& operator=(const TempFileWriter&) = delete;

  // Creates the temporary file, new (a file of that name a crash left behind is removed
  // first; a folder of that name makes this fail).
  bool Open();
  bool Write(const void* data, size_t size);
  // Flushes the temporary file to disk, closes it and renames it to the final name: with
  // ExistingFile::Replace in one step over a file already there, with ExistingFile::Keep
  // only when the name is free (taken: the step Rename fails and nothing is replaced).
  bool Commit(ExistingFile existing);

  // Why the last step failed.
  const FileWriteFailure& Failure() const { return failure_; }
  const std::filesystem::path& FinalPath() const { return finalPath_; }
  const std::filesystem::path& TempPath() const { return tempPath_; }

 private:
  struct Handle;
  bool Fail(FileWriteStep step);
  void Discard();

  std::filesystem::path finalPath_;
  std::filesystem::path tempPath_;
  std::unique_ptr<Handle> handle_;
  bool committed_ = false;
  FileWriteFailure failure_;
};

// The temporary name beside a final one: the final name with ".tmp" added.
std::filesystem::path TempPathFor(const std::filesystem::path& finalPath);

// The whole file anew through its temporary file, replacing the old one in one step; false
// (and the old file untouched) when any step fails.
bool ReplaceFileContents(const std::filesystem::path& path, const std::string& bytes,
                         FileWriteFailure* failure = nullptr);

// Renames a file, replacing a file already under the new name in the same step; false
// (both files as they were) when it fails.
bool RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes what the runtime buffers for an open stream through to the disk.
bool FlushToDisk(std::FILE* file);

#ifndef _WIN32
// The native build can make one step fail for files of one name (the final name, or the
// new name of RenameReplacing), as a full disk or a locked file would; FlushToDisk fails
// for every stream while the name "*" has a Flush fault.
void SetFileWriteFault(const std::string& fileName, FileWriteStep step);
void ClearFileWriteFaults();

// While `steps` is set, each step that reached the disk is added to it once the system
// call made it, by file name: "sync NAME" (the file's bytes), "rename FROM TO",
// "sync folder" (a renamed file's entry). nullptr stops the record.
void RecordDiskSteps(std::vector<std::string>* steps);
#endif

}  // namespace os
