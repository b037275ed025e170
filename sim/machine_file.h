#pragma once
// A machine file describes one simulated notebook for the substitute DLLs. Text lines of
// "key=value"; blanks around key and value are ignored, and so are empty lines and lines
// that start with '#'. Every key at most once; an unknown key is an error.
//
//   chip=sst-jedec                  a ChipModelName name (default generic-jedec)
//   flash-size=0x100000             bytes, a power of two from 64 KB to 16 MB (default 1 MB)
//   flash-file=flash.bin            required: the flash contents, relative to this file's folder;
//                                   created filled with 0xFF when missing
//   state-file=state.txt            written when the machine closes (see machine_state_file.h),
//                                   relative to this file's folder (default: none)
//   ec-command-port=0x3F4           the EC's command/status port (default 0x3F4)
//   ec-data-port=0x3F0              the EC's data port (default 0x3F0)
//   flash-end-command=0xFE          the one byte that leaves flash mode (default 0xFE); any
//                                   other, 0xFC included, leaves the EC in it
//   ec-take-delay-us=3              the EC takes a written byte this long after the write:
//                                   input-buffer-full till then (default 3)
//   ec-answer-delay-us=3            an answer appears this long after the EC took the
//                                   request (default 3); slow ECs have more of both
//   ec-restart-us=2000000           the EC starts its firmware again this long after it took
//                                   the end command, up to a minute (default 0: at once); till
//                                   then it takes no byte on either interface, and the
//                                   firmware-start copies (below) wait for it
//   access-cost-us=1                simulated time per port access, native build only
//   instant-flash=1                 erases and programs finish at once (default 0)
//   ec-space=0xA0 1 0x0A            an address, then the bytes of the 256-byte EC space from
//                                   there at power-on (default all 0x00); both EC interfaces
//                                   read it with command 0x80
// Busy times in microseconds, each up to a minute (default: the chip model's datasheet
// typical time, see chip_models.cpp); a native test on the virtual clock pays each in polls:
//   sector-erase-us=25000           1 KB sector erase (0xD7)
//   block-erase-32k-us=18000        32 KB block erase (0x52)
//   block-erase-64k-us=200000       64 KB block erase (0xD8)
//   page-program-us=1000            page program (0x02), one page
//   aai-step-us=10                  one auto-address-increment step (0xAF or 0xAD)
//   status-write-us=10000           status register write (0x01)
// The Super I/O chip; its BRAM answers only once the host has activated logical device 0x10:
//   super-io-index-port=0x4E        0x2E or 0x4E, or none (default 0x2E; data port + 1)
//   super-io-chip-id=0x5A3C         registers 0x20 and 0x21 (default 0x5A3C)
//   bram-bank0-base=0x70            BRAM bank 0 index port; its data port is base + 1
//   bram-bank1-base=0x72            (defaults 0x70 and 0x72)
//   bram-bank0=0x40 0x56 0x31       an index, then the bytes of the bank from there
//   bram-bank1=0 1 0x41             (default all 0x00)
// Bytes of its own image that the EC copies each time it starts its firmware: when the
// machine opens (from the flash file) and when the EC restarts after leaving flash mode.
// So a flash changes the version the host reads. Each is "flash offset, count, first address":
//   ec-space-from-flash=0x1F000 2 0xA0       2 bytes from flash offset 0x1F000 to EC space 0xA0
//   bram-bank0-from-flash=0x1F002 5 0x40     the same into a BRAM bank, from index 0x40
//   bram-bank1-from-flash=...
// What the substitute flash.dll reports (not given: it reports nothing):
//   bios-board-code=3D42            four characters, bytes 4 to 7 of the BIOS area
//   bios-model-code=KR2K            four characters, bytes 8 to 11
//   ec-firmware-version=1610        a 32-bit signed integer
// Faults (see Faults in notebook.h):
//   no-ec=1  ack-override=0x55  stale-output-byte=0x55  ack-delay-us=400000
//   ec-stops-after-command-writes=100
//   stuck-bit-address=0x1234  stuck-bit-mask=0x01  unerasable-bank=2  flash-stays-busy=1
//   slow-flash=1 (every busy time four times as long, still inside the flasher's poll limit)
//   kbc-stuck=1  no-acpi-ec=1
// Between programs:
//   flash-mode-kept=1               an EC left in flash mode is still in it at the next open
//   flash-written-through=1         every erase and program step reaches the flash file as it
//                                   acts, as a real chip keeps each byte the moment it is
//                                   written: a program ended from outside leaves what it wrote
// Numbers are decimal or hexadecimal after "0x"; switches are 0/1, true/false or yes/no.
// No two devices may share a port, except that the EC channel may sit on the ACPI EC's
// ports 0x66 and 0x62, where it then answers.
#include <cstdint>
#include <optional>
#include <string>

#include "sim/notebook.h"

namespace sim {

constexpr size_t kBiosCodeLength = 4;

// The BIOS identification; empty codes and no version when the file does not give them.
struct BiosIdentity {
  std::string boardCode;
  std::string modelCode;
  std::optional<int32_t> ecFirmwareVersion;
};

struct MachineDescription {
  NotebookConfig notebook;
  std::string flashFile;
  std::string stateFile;  // empty: no state file
  // An EC left in flash mode stays in it until it takes its end command (or loses power,
  // which the simulator never does): the machine opens in flash mode when its state file
  // says the last program left it so.
  bool flashModeKept = false;
  bool flashWrittenThrough = false;  // see flash-written-through above
  BiosIdentity bios;
};

// False with a message naming the line and the problem.
bool ParseMachineText(const std::string& text, MachineDescription* machine, std::string* error);

// Reads and parses the file; a relative flash-file is taken from the machine file's folder.
bool ReadMachineFile(const std::string& path, MachineDescription* machine, std::string* error);

}  // namespace sim
