#pragma once
// Starting another program: handed off without waiting, or run to its end.
#include <cstdint>
#include <string>

// Starts the program, shown normally, in a new console, with the launcher's environment
// and current directory. Returns 0 once it is started (its handles are closed at once),
// otherwise the system's error code.
uint32_t LaunchProgram(const std::string& programPath, const std::string& parameters);

struct ProgramRun {
  bool ended;      // started and waited for to its end
  uint32_t value;  // once ended its exit code, otherwise the system's error code
};

enum class ProgramOutput {
  AsLaunchers,  // the launcher's standard handles: its output goes where the launcher's does
  Discarded,    // its standard output and error go to the null device
};

// Starts the program with the launcher's environment, current directory and standard input,
// its output as asked, and waits for it to end.
ProgramRun RunProgramToEnd(const std::string& programPath, const std::string& parameters, ProgramOutput output);
