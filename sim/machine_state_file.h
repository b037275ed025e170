#pragma once
// What a test outside the process can ask of a simulated notebook once the program that
// drove it has ended: whether the EC was left in flash mode, whether the keyboard was
// left disabled, the chip's status register and its block-protection bits, which 64 KB
// banks differ from the flash the machine opened with, and what the silicon refused.
// Text lines of "key=value":
//
//   flash-mode=0
//   keyboard-enabled=1
//   status-register=0x0C
//   protect-bits=0x0C
//   changed-banks=0,1               or "none"
//   violations=1
//   violation=page program without write enable at 0x001000
#include <cstdint>
#include <string>
#include <vector>

#include "sim/notebook.h"

namespace sim {

bool SaveMachineState(const std::string& path, const Notebook& notebook, const std::vector<uint8_t>& openingFlash,
                      std::string* error);

}  // namespace sim
