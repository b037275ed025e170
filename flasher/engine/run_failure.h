#pragma once
// The one failure state of a run scope (a flash run, the flash checksum, a version
// readout): whether the EC channel or a flash status poll ran out of time. The channel and
// the status polls read it to stop early; the scope's owner asks it how the work went.
#include <cstdint>

// Ordered by how much of the channel still works: after a busy flash the EC still takes the
// end command; after the EC stopped answering nothing more goes out on the channel.
enum class RunTimeout : uint8_t { None, FlashStaysBusy, EcNotAnswering };

struct RunFailureRecord {
  RunTimeout Timeout = RunTimeout::None;
};
extern RunFailureRecord gRunFailure;

// The status line that names a time-out; nullptr for none.
constexpr const wchar_t* EcTimeoutText = L"EC not answering (time-out)!!";
constexpr const wchar_t* FlashBusyTimeoutText = L"Flash stays busy (time-out)!!";
const wchar_t* TimeoutStatusText(RunTimeout timeout);

// Records a time-out once. The state only grows worse: an EC that stops answering after the
// flash stayed busy silences the channel as well.
void RecordTimeout(RunTimeout timeout);
// True once the scope has seen either time-out.
bool RunTimedOut();
// True once a byte-channel wait of the scope ran out.
bool EcStoppedAnswering();

// Starts a clean record for the work in its lifetime and gives the enclosing scope's record
// back when it ends, so a version readout inside a flash run neither inherits nor clears
// the run's failure.
class RunFailureScope {
 public:
  RunFailureScope();
  RunFailureScope(const RunFailureScope&) = delete;
  RunFailureScope& operator=(const RunFailureScope&) = delete;
  ~RunFailureScope();

 private:
  RunFailureRecord enclosing_;
};
