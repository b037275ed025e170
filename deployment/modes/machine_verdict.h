#pragma once
// What the machine's record of its updates (deployment/modes/machine_record.h) changes in
// the launcher's verdicts and blocks: a notebook that may be half-written is never current
// or newer, whatever version it shows, since its version bytes lie in the first bank.
#include "deployment/modes/check_run.h"
#include "deployment/modes/machine_record.h"
#include "deployment/modes/run_log_file.h"

CheckVerdict VerdictOnMachine(CheckVerdict verdict, const MachineRecord& record);

// The "Unfinished update" line, when the record may hold one.
void AddUnfinishedUpdateLine(deployment::RunLogBlock& block, const MachineRecord& record);
