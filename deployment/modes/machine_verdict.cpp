#include "deployment/modes/machine_verdict.h"

CheckVerdict VerdictOnMachine(CheckVerdict verdict, const MachineRecord& record) {
  const bool nothingToDo = verdict == CheckVerdict::Current || verdict == CheckVerdict::Newer;
  if (nothingToDo && UpdateMayBeUnfinished(record)) return CheckVerdict::UpdateApplies;
  return verdict;
}

void AddUnfinishedUpdateLine(deployment::RunLogBlock& block, const MachineRecord& record) {
  if (UpdateMayBeUnfinished(record)) block.Line("Unfinished update", UnfinishedUpdateText(record));
}
