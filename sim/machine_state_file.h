#pragma once
// What a test outside the process can ask of a simulated notebook once the program that
// drove it has ended: whether the EC was left in flash mode, whether the keyboard was
// left disabled, and what the silicon refused. Text lines of "key=value":
//
//   flash-mode=0
//   keyboard-enabled=1
//   violations=1
//   violation=page program without write enable at 0x001000
#include <string>

#include "sim/notebook.h"

namespace sim {

bool SaveMachineState(const std::string& path, const Notebook& notebook, std::string* error);

}  // namespace sim
