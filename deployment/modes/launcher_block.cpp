/*
 * Builds the launcher's run log blocks. LauncherBlock only gathers text in memory and callers
 * append their lines to it; the log file is not touched until that text goes to StartRunLogBlock,
 * as LogDialogKitRefusal does in one call.
 */
#include "deployment/modes/launcher_block.h"

#include "deployment/launcher_modes.h"
#include "deployment/modes/utf8_text.h"
#include "platform/os/computer_name.h"
#include "platform/os/program_files.h"

deployment::RunLogBlock LauncherBlock(const std::string& mode, const std::string& startedAt) {
  deployment::RunLogBlock block("Quillon");
  block.Line("Time", startedAt);
  block.Line("Program version", KIT_VERSION);
  block.Line("Computer", Utf8(os::ComputerName()));
  block.Line("Mode", mode);
  return block;
}

void AddKitCheckLine(deployment::RunLogBlock& block, const std::optional<KitFileMismatch>& mismatch) {
  if (mismatch) block.Line(KitCheckLogKey, deployment::KitMismatchLogValue(*mismatch));
}

namespace deployment {

void LogDialogKitRefusal(const KitFileMismatch& mismatch, int exitCode) {
  RunLogBlock block = LauncherBlock("dialog", os::LocalTimeIso8601());
  // The mismatch becomes a filled optional here, so this block has the line in every case.
  AddKitCheckLine(block, mismatch);
  block.Line("Result", KitMismatchText(mismatch));
  block.Line("Exit code", std::to_string(exitCode));
  StartRunLogBlock(block.Text());
}

}  // namespace deployment
