// How the Windows guard is made, driven through scripted system calls: the steps in their
// order with their names, rights and group, and what each answer of the system leaves.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/os/guard_construction.h"

namespace {

using os::GuardCalls;
using os::GuardState;
using Wait = GuardCalls::Wait;

constexpr unsigned long kNoMemory = 8;

// Answers each call as scripted and records it with what it was given.
struct ScriptedCalls : GuardCalls {
  unsigned long boundary = 0;
  unsigned long createNamespace = 0;
  unsigned long openNamespace = 0;
  unsigned long mutex = 0;
  Wait take = Wait::Owned;
  std::vector<std::string> calls;

  static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

  unsigned long MakeBoundary(const wchar_t* name, const wchar_t* sid) override {
    calls.push_back("boundary " + Narrow(name) + " " + Narrow(sid));
    return boundary;
  }
  unsigned long CreateNamespace(const wchar_t* alias, const wchar_t* sddl) override {
    calls.push_back("create namespace " + Narrow(alias) + " " + Narrow(sddl));
    return createNamespace;
  }
  unsigned long OpenNamespace(const wchar_t* alias) override {
    calls.push_back("open namespace " + Narrow(alias));
    return openNamespace;
  }
  unsigned long MakeMutex(const std::wstring& fullName, const wchar_t* sddl) override {
    calls.push_back("mutex " + Narrow(fullName) + " " + Narrow(sddl));
    return mutex;
  }
  Wait TakeMutex() override {
    calls.push_back("take");
    return take;
  }
};

const std::string kRights = "D:P(A;;GA;;;BA)(A;;GA;;;SY)";
const std::string kBoundary = "boundary KorrinFlash S-1-5-32-544";
const std::string kCreate = "create namespace KorrinFlash " + kRights;
const std::string kOpen = "open namespace KorrinFlash";
const std::string kMutex = "mutex KorrinFlash\\KorrinFlash.Flasher " + kRights;
const std::string kTake = "take";

TEST(GuardConstructionTest, EachAnswerOfTheSystemLeavesItsState) {
  struct Case {
    const char* name;
    void (*script)(ScriptedCalls&);
    GuardState state;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"made here first", [](ScriptedCalls&) {}, GuardState::Taken, {kBoundary, kCreate, kMutex, kTake}},
      {"namespace made by another administrator's process: opened",
       [](ScriptedCalls& c) { c.createNamespace = os::GuardErrorAlreadyExists; }, GuardState::Taken,
       {kBoundary, kCreate, kOpen, kMutex, kTake}},
      {"namespace there, but it cannot be opened",
       [](ScriptedCalls& c) {
         c.createNamespace = os::GuardErrorAlreadyExists;
         c.openNamespace = os::GuardErrorAccessDenied;
       },
       GuardState::CannotBeMade, {kBoundary, kCreate, kOpen}},
      {"an account outside the boundary's group", [](ScriptedCalls& c) { c.createNamespace = os::GuardErrorAccessDenied; },
       GuardState::CannotBeMade, {kBoundary, kCreate}},
      {"no boundary descriptor", [](ScriptedCalls& c) { c.boundary = kNoMemory; }, GuardState::CannotBeMade,
       {kBoundary}},
      {"a system without private namespaces",
       [](ScriptedCalls& c) { c.boundary = os::GuardErrorNotImplemented; }, GuardState::Taken,
       {kBoundary, "mutex Global\\KorrinFlash.Flasher " + kRights, kTake}},
      {"mutex held by another flasher",
       [](ScriptedCalls& c) {
         c.mutex = os::GuardErrorAlreadyExists;
         c.take = Wait::Busy;
       },
       GuardState::HeldElsewhere, {kBoundary, kCreate, kMutex, kTake}},
      {"mutex there and free", [](ScriptedCalls& c) { c.mutex = os::GuardErrorAlreadyExists; }, GuardState::Taken,
       {kBoundary, kCreate, kMutex, kTake}},
      {"mutex left by a holder that ended", [](ScriptedCalls& c) { c.take = Wait::Abandoned; }, GuardState::Taken,
       {kBoundary, kCreate, kMutex, kTake}},
      {"mutex whose rights deny this account", [](ScriptedCalls& c) { c.mutex = os::GuardErrorAccessDenied; },
       GuardState::CannotBeMade, {kBoundary, kCreate, kMutex}},
      {"the name held by an object of another kind",
       [](ScriptedCalls& c) { c.mutex = os::GuardErrorInvalidHandle; }, GuardState::CannotBeMade,
       {kBoundary, kCreate, kMutex}},
      {"mutex that cannot be waited for", [](ScriptedCalls& c) { c.take = Wait::Failed; }, GuardState::CannotBeMade,
       {kBoundary, kCreate, kMutex, kTake}},
  };
  for (const Case& c : cases) {
    ScriptedCalls calls;
    c.script(calls);
    EXPECT_EQ(os::TakeGuard(calls, L"KorrinFlash.Flasher"), c.state) << c.name;
    EXPECT_EQ(calls.calls, c.calls) << c.name;
  }
}

// The namespace and the mutex grant full access to the administrators and the system
// account and to nobody else, inherited entries included.
TEST(GuardConstructionTest, RightsAreTheAdministratorsAndTheSystemsAlone) {
  const std::wstring sddl = os::GuardAccessSddl;
  ASSERT_EQ(sddl.rfind(L"D:P", 0), 0u) << "a protected access list: no entry of a parent is inherited";
  std::set<std::wstring> trustees;
  for (size_t open = sddl.find(L'('); open != std::wstring::npos; open = sddl.find(L'(', open + 1)) {
    const std::wstring entry = sddl.substr(open + 1, sddl.find(L')', open) - open - 1);
    EXPECT_EQ(entry.rfind(L"A;;GA;;;", 0), 0u) << std::string(entry.begin(), entry.end());
    trustees.insert(entry.substr(entry.rfind(L';') + 1));
  }
  EXPECT_EQ(trustees, (std::set<std::wstring>{L"BA", L"SY"}));
}

}  // namespace
