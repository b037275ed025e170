#pragma once
// A flasher run with nobody at the screen (/unattended, /version): its block in the run
// log, and each text a box would have shown on standard output and in that block instead.
#include <memory>
#include <string>

#include "deployment/flasher_modes.h"
#include "deployment/run_log.h"

struct UnseenRun {
  bool active = false;
  bool logged = false;  // the run's block is in the log
  RunLogEntry log;
  std::unique_ptr<FlasherProgram> program;
};

// One line of standard output, flushed at once: a tool that watches the output sees it
// while a flash still runs.
void PrintLine(const std::wstring& text);

// Starts the run's block; from now on every box's text goes to the output and the block.
void BeginUnseenRun(UnseenRun& run, RunMode mode, std::unique_ptr<FlasherProgram> program);

// Loads uiset.ini as the program does without a switch, a conversion error reported as
// its error box would show it (to the output and the block).
void LoadSettingsReportingErrors(FlasherProgram& program);

// Writes the rest of the run's block with its result and exit code.
void FinishUnseenRun(UnseenRun& run, const std::wstring& result, int exitCode);
