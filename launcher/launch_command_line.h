#pragma once
// The command line LaunchProgram hands to CreateProcessA.
#include <string>

// The program path in double quotation marks (so a path with spaces names one program),
// then a space and the parameter text unless that is empty.
std::string LaunchCommandLine(const std::string& programPath, const std::string& parameters);
