#pragma once
// How the machine-wide guard is made on Windows, step by step, apart from the system calls
// that make it, so that every answer of the system can be tried natively.
//
// The guard is a mutex in a private namespace whose boundary names the Administrators group.
// Only a process that runs with that group (elevated) or as the system account can create the
// namespace, and its security descriptor lets only those two open it: a standard user can
// neither make the guard first, nor hold it, nor take its rights away. The mutex grants the
// same two accounts alone.
//
// A system that offers no private namespaces at all (Wine, where the Windows build's tests
// run; never Windows itself) gets the mutex under the name in "Global\\", with the same rights.
#include <string>

namespace os {

constexpr wchar_t GuardBoundaryName[] = L"KorrinFlash";
constexpr wchar_t GuardNamespaceAlias[] = L"KorrinFlash";
// The Administrators group.
constexpr wchar_t GuardBoundarySid[] = L"S-1-5-32-544";
// Full access for the administrators and the system account, nobody else; entries of a
// parent are not inherited (P).
constexpr wchar_t GuardAccessSddl[] = L"D:P(A;;GA;;;BA)(A;;GA;;;SY)";

// What taking the guard found.
enum class GuardState {
  Taken,          // this holder has it
  HeldElsewhere,  // another holder has it
  CannotBeMade,   // it cannot be made or reached, so nobody can tell whether another runs
};

// The system's error codes the construction reads (Windows' values).
constexpr unsigned long GuardErrorAccessDenied = 5;
// What opening a name held by an object of another kind (an event, a semaphore) answers.
constexpr unsigned long GuardErrorInvalidHandle = 6;
// What making a boundary descriptor answers where the system has none.
constexpr unsigned long GuardErrorNotImplemented = 120;
constexpr unsigned long GuardErrorAlreadyExists = 183;

// The system calls that make the guard, each answering 0 when it did what was asked, or
// the system's error code. An implementation keeps what each call made until its own end.
class GuardCalls {
 public:
  enum class Wait { Owned, Abandoned, Busy, Failed };

  virtual ~GuardCalls() = default;
  // A boundary descriptor of this name holding the group of this SID.
  virtual unsigned long MakeBoundary(const wchar_t* name, const wchar_t* sid) = 0;
  virtual unsigned long CreateNamespace(const wchar_t* alias, const wchar_t* sddl) = 0;
  virtual unsigned long OpenNamespace(const wchar_t* alias) = 0;
  // The mutex of this full name, created not owned with these rights; GuardErrorAlreadyExists
  // when it opened the one there, as it is.
  virtual unsigned long MakeMutex(const std::wstring& fullName, const wchar_t* sddl) = 0;
  // Takes the mutex without waiting.
  virtual Wait TakeMutex() = 0;
};

// The mutex's full name: the namespace's alias, then the guard's name; without private
// namespaces, "Global\\" and the name.
std::wstring GuardObjectName(const std::wstring& name);
std::wstring GuardObjectNameWithoutNamespaces(const std::wstring& name);

// Makes the guard of this name through calls and takes it. Every refusal on the way (the
// account outside the boundary's group, rights that deny it, the name taken by an object
// of another kind) means the guard cannot be made; only a mutex held by another is taken
// elsewhere.
GuardState TakeGuard(GuardCalls& calls, const std::wstring& name);

}  // namespace os
