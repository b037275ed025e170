#pragma once
// KorrinFlash.log in the program's folder: one block per flash run, flash checksum and
// version-only run, for whoever deploys the update to many machines. UTF-8 with CR LF.
// Writing it never changes how a run ends.
//
// A flash run's block is written ahead (RunLogWriteAhead): its head, from the time to the
// backup, is on disk before the first erase, and each bank's line as the bank ends, so a
// run cut off by a power loss still leaves a block that says which banks it erased. The
// rest (end command, checksums, messages, result, exit code, time taken) follows at the
// end. A run that ends before its first erase writes its block whole at the end.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "deployment/kit_check.h"

enum class RunMode { AutomaticSilent, AutomaticVisible, Manual, RomTool, VersionOnly, Unattended };

struct RunLogEntry {
  RunMode mode = RunMode::Manual;
  std::string startedAt;  // local time, ISO 8601
  uint32_t startTickMs = 0;
  std::wstring imageName;  // empty without an image
  std::wstring result;
  std::optional<int> exitCode;  // only the automatic and version-only runs end the process
  std::wstring version;         // the version-only run's readout
  std::vector<std::wstring> messages;  // texts of the boxes an unattended run did not show
  std::optional<KitFileMismatch> kitMismatch;  // the image the kit did not vouch for
  std::string recordedBackup;  // the image SHA256SUMS does not list, taken as a backup the log records
  // What of the block is already on disk: its head, and that many bank lines after it.
  bool headWritten = false;
  size_t bankLinesWritten = 0;
};

// Stamps the start of a run.
RunLogEntry StartRunLog(RunMode mode);

// The block of a finished run: the entry, and what the engine's run state and record hold.
std::string RunLogBlock(const RunLogEntry& entry, uint32_t elapsedMs);

// Writes what the log does not hold yet of the finished run's block: the whole block, or
// after a head written ahead the bank lines still missing and the rest. Failures are ignored.
void FinishRunLog(RunLogEntry& entry);

// While it lives, a flash run writes the entry's block ahead: it sets the engine's watcher
// (gFlashRunWatcher) to write the head before the first erase and each bank's line as the
// bank ends, and clears the watcher when it goes. Set by the caller of a flash run, around
// it; FinishRunLog writes the rest.
//
// Before the head, it marks the machine's record of the update unfinished (image name,
// SHA-256, time; deployment/modes/machine_record.h), flushed: a mark that cannot be written
// refuses the run before its first erase. As it goes it clears the mark only when every
// bank verified and the end command went out. A block finished while the machine's record
// holds a mark names it ("Unfinished update").
class RunLogWriteAhead {
 public:
  explicit RunLogWriteAhead(RunLogEntry& entry);
  ~RunLogWriteAhead();
  RunLogWriteAhead(const RunLogWriteAhead&) = delete;
  RunLogWriteAhead& operator=(const RunLogWriteAhead&) = delete;
};
