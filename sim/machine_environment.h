#pragma once
// Where the substitute DLLs find their simulated machine: the machine file that an
// environment variable names.
#include <string>

namespace sim {

constexpr const char* kMachineVariable = "KORRIN_SIM_MACHINE";

// The machine file's path; empty when the variable is unset or empty.
std::string MachineFileFromEnvironment();

}  // namespace sim
