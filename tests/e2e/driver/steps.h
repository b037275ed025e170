#pragma once
// The driver's steps: each waits for what it needs (up to the time limit), acts, and
// reports what it saw on standard output.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/driver/process_hold.h"

namespace driver {

struct Session {
  std::wstring process = L"*";  // whose windows the steps look at
  DWORD limitMs = 30000;        // of every wait
  HWND current = nullptr;       // the window found by the last "window" step
  std::unique_ptr<ProcessHold> hold;  // the program a "hold" step stopped, until "release"
};

struct Step {
  const wchar_t* name;
  int argumentCount;
  // False with the reason in *error.
  bool (*run)(Session& session, const std::vector<std::wstring>& arguments, std::wstring* error);
};

const std::vector<Step>& Steps();

// Lines of the transcript: fields separated by tabs; tabs and line ends inside a field
// written as \t, \r and \n.
void Record(const std::vector<std::wstring>& fields);

}  // namespace driver
