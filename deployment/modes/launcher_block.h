#pragma once
// The launcher's blocks in the run log: the head every one starts with, and the line of a
// refusal that named a file of the kit.
#include <optional>
#include <string>

#include "deployment/kit_check.h"
#include "deployment/modes/run_log_file.h"

// "Time", "Program version", "Computer" and "Mode" of a block titled Quillon.
deployment::RunLogBlock LauncherBlock(const std::string& mode, const std::string& startedAt);

// The "Kit check" line, when there is a refused file.
void AddKitCheckLine(deployment::RunLogBlock& block, const std::optional<KitFileMismatch>& mismatch);
