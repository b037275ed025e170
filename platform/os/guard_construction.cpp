#include "platform/os/guard_construction.h"

#include <optional>

namespace os {

std::wstring GuardObjectName(const std::wstring& name) { return std::wstring(GuardNamespaceAlias) + L"\\" + name; }

std::wstring GuardObjectNameWithoutNamespaces(const std::wstring& name) { return L"Global\\" + name; }

namespace {

// The mutex's full name once its namespace is made or opened (its "Global\\" name on a
// system without private namespaces); nothing when the guard cannot be made.
std::optional<std::wstring> MutexName(GuardCalls& calls, const std::wstring& name) {
  const unsigned long boundary = calls.MakeBoundary(GuardBoundaryName, GuardBoundarySid);
  if (boundary == GuardErrorNotImplemented) return GuardObjectNameWithoutNamespaces(name);
  if (boundary != 0) return std::nullopt;
  const unsigned long space = calls.CreateNamespace(GuardNamespaceAlias, GuardAccessSddl);
  // Another process of an administrator made it first: it is the same namespace.
  if (space != 0 && (space != GuardErrorAlreadyExists || calls.OpenNamespace(GuardNamespaceAlias) != 0)) {
    return std::nullopt;
  }
  return GuardObjectName(name);
}

}  // namespace

GuardState TakeGuard(GuardCalls& calls, const std::wstring& name) {
  const std::optional<std::wstring> mutexName = MutexName(calls, name);
  if (!mutexName) return GuardState::CannotBeMade;
  const unsigned long mutex = calls.MakeMutex(*mutexName, GuardAccessSddl);
  if (mutex != 0 && mutex != GuardErrorAlreadyExists) return GuardState::CannotBeMade;
  switch (calls.TakeMutex()) {
    case GuardCalls::Wait::Owned:
    case GuardCalls::Wait::Abandoned:  // its holder ended without releasing it: ours now
      return GuardState::Taken;
    case GuardCalls::Wait::Busy:
      return GuardState::HeldElsewhere;
    case GuardCalls::Wait::Failed:
      break;
  }
  return GuardState::CannotBeMade;
}

}  // namespace os
