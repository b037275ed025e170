#pragma once
// A machine-wide lock by name, so that only one program at a time does what it guards
// (rewriting the EC's flash). It is taken when the object is made, if nobody else holds
// it, and held until Release or the object's end; the system frees it when the process
// ends however it ends.
//
// Windows: a mutex of that name in a namespace only administrators and the system account
// can make or open (guard_construction.h), which reaches every session. Elsewhere: an
// exclusive lock on a file of that name in the temporary directory; two holders in one
// process exclude each other there too, and a name the lock file cannot be opened under
// (a directory there) is a guard that cannot be made.
#include <memory>
#include <string>

#include "platform/os/guard_construction.h"

namespace os {

class SingleInstance {
 public:
  explicit SingleInstance(const std::wstring& name);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when another holder had it (or it could not be made: then nobody can be sure).
  bool Taken() const { return held_ != nullptr; }
  // What taking it found when the object was made; Release leaves it as it was.
  GuardState State() const { return state_; }
  void Release();

 private:
  struct Held;
  std::unique_ptr<Held> held_;
  GuardState state_ = GuardState::CannotBeMade;
};

}  // namespace os
