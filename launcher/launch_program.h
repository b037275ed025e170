#pragma once
// Starting another program without waiting for it.
#include <cstdint>
#include <string>

// Starts the program, shown normally, in a new console, with the launcher's environment
// and current directory. Returns 0 once it is started (its handles are closed at once),
// otherwise the system's error code.
uint32_t LaunchProgram(const std::string& programPath, const std::string& parameters);
