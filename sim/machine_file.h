#pragma once
// A machine file describes one simulated notebook for the substitute DLLs. Text lines of
// "key=value"; blanks around key and value are ignored, and so are empty lines and lines
// that start with '#'. Every key at most once; an unknown key is an error.
//
//   chip=sst-jedec                  a ChipModelName name (default generic-jedec)
//   flash-size=0x100000             bytes, a power of two from 64 KB to 16 MB (default 1 MB)
//   flash-file=flash.bin            required: the flash contents, relative to this file's folder;
//                                   created filled with 0xFF when missing
//   ec-command-port=0x3F4           the EC's command/status port (default 0x3F4)
//   ec-data-port=0x3F0              the EC's data port (default 0x3F0)
//   flash-end-command=0xFE          leaves flash mode besides 0xFC (default 0xFE)
//   access-cost-us=1                simulated time per port access, native build only
//   instant-flash=1                 erases and programs finish at once (default 0)
// Faults (see Faults in notebook.h):
//   no-ec=1  ack-override=0x55  ack-delay-us=400000  ec-stops-after-command-writes=100
//   stuck-bit-address=0x1234  stuck-bit-mask=0x01  unerasable-bank=2  flash-stays-busy=1
//   kbc-stuck=1
// Numbers are decimal or hexadecimal after "0x"; switches are 0/1, true/false or yes/no.
#include <string>

#include "sim/notebook.h"

namespace sim {

struct MachineDescription {
  NotebookConfig notebook;
  std::string flashFile;
};

// False with a message naming the line and the problem.
bool ParseMachineText(const std::string& text, MachineDescription* machine, std::string* error);

// Reads and parses the file; a relative flash-file is taken from the machine file's folder.
bool ReadMachineFile(const std::string& path, MachineDescription* machine, std::string* error);

}  // namespace sim
