#pragma once
// KorrinFlash.log in the program's folder: one block per flash run, flash checksum and
// version-only run, for whoever deploys the update to many machines. UTF-8 with CR LF.
// Writing it never changes how a run ends.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/run_log_file.h"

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
};

// Window text as the log writes it, UTF-8; a UTF-16 surrogate pair (Windows) is one character.
std::string Utf8(const std::wstring& text);

// Stamps the start of a run.
RunLogEntry StartRunLog(RunMode mode);

// The block of a finished run: the entry, and what the engine's run state and record hold.
std::string RunLogBlock(const RunLogEntry& entry, uint32_t elapsedMs);

// Appends the block of the finished run to the log; failures are ignored.
void FinishRunLog(const RunLogEntry& entry);
