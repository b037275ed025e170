#include "sim/machine_file.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "protocol/super_io.h"
#include "sim/port_assignments.h"

namespace sim {
namespace {

constexpr uint32_t kSmallestFlash = 0x10000;
constexpr uint32_t kLargestFlash = 0x1000000;  // what a 24-bit address reaches
// A minute: longer than any part takes, and still within 32 bits after the slow-flash factor.
constexpr uint32_t kLongestBusyUs = 60000000;
// A minute: longer than any EC takes to start its firmware.
constexpr uint32_t kLongestRestartUs = 60000000;

// Carriage returns count as blanks because the file is read in binary mode, where lines ending in
// CR LF keep the CR.
std::string Trim(const std::string& text) {
  const char* blanks = " \t\r";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Takes decimal or 0x hexadecimal, with no sign and no blanks inside, up to and including max. A
// leading zero does not mean octal: "010" is 10. When the number is too large *value has already
// been written, so use it only after a true result.
bool ParseNumber(const std::string& text, uint64_t max, uint64_t* value, std::string* error) {
  // A bare "0x" has only two characters, so it is treated as decimal and refused below for its x.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  const std::string allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
  // Ten digits are enough for 4294967295, the largest 32-bit number, and few enough that
  // std::stoull cannot overflow 64 bits and throw. Leading zeros count towards the ten.
  if (digits.empty() || digits.size() > 10 || digits.find_first_not_of(allowed) != std::string::npos) {
    *error = "'" + text + "' is not a number";
    return false;
  }
  *value = std::stoull(digits, nullptr, hex ? 16 : 10);
  if (*value > max) {
    *error = "'" + text + "' is larger than " + std::to_string(max);
    return false;
  }
  return true;
}

// The cast drops whatever does not fit T, so max must lie within the range of the field. On
// failure the field keeps its value.
template <typename T>
bool SetNumber(const std::string& text, uint64_t max, T* field, std::string* error) {
  uint64_t value = 0;
  if (!ParseNumber(text, max, &value, error)) return false;
  *field = static_cast<T>(value);
  return true;
}

// The words are case-sensitive, so "True" is refused, and a refused text leaves the field alone.
bool SetSwitch(const std::string& text, bool* field, std::string* error) {
  if (text == "1" || text == "true" || text == "yes") {
    *field = true;
    return true;
  }
  if (text == "0" || text == "false" || text == "no") {
    *field = false;
    return true;
  }
  *error = "'" + text + "' is not 0/1, true/false or yes/no";
  return false;
}

// The sign is split off because ParseNumber knows none; "-0x10" therefore works and gives -16.
bool SetSignedNumber(const std::string& text, int32_t* field, std::string* error) {
  const bool negative = !text.empty() && text[0] == '-';
  uint64_t magnitude = 0;
  std::string problem;
  // A negative number may reach one further than a positive one: "-2147483648" passes,
  // "2147483648" does not. That magnitude does not fit an int32_t, so the negation below is done
  // in 64 bits.
  if (!ParseNumber(negative ? text.substr(1) : text, negative ? 0x80000000u : INT32_MAX, &magnitude, &problem)) {
    *error = "'" + text + "' is not a 32-bit integer";
    return false;
  }
  *field = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
  return true;
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// "ADDRESS BYTE BYTE ...": the bytes placed into the space from the address on.
bool SetBytesAt(const std::string& text, ByteSpace* space, std::string* error) {
  const std::vector<std::string> words = SplitWords(text);
  if (words.size() < 2) {
    *error = "expected an address and at least one byte";
    return false;
  }
  uint64_t address = 0;
  if (!ParseNumber(words[0], kByteSpaceSize - 1, &address, error)) return false;
  // The first word is the address, so the byte count is one less than the words. Ending exactly at
  // the end is allowed: two bytes from 0xFE fill 254 and 255, a third is refused.
  if (address + words.size() - 1 > kByteSpaceSize) {
    *error = std::to_string(words.size() - 1) + " bytes from " + words[0] + " run past the end of the 256 bytes";
    return false;
  }
  for (size_t i = 1; i < words.size(); ++i) {
    // A bad byte stops the loop with the earlier ones already stored; ParseMachineText then drops
    // the whole description, so no caller sees them.
    if (!SetNumber(words[i], 0xFF, &(*space)[address + i - 1], error)) return false;
  }
  return true;
}

// "FLASH_OFFSET COUNT ADDRESS"; that the bytes lie inside the flash is checked once the
// flash size is known.
bool AddStartCopy(const std::string& text, CopyTarget target, MachineDescription* m, std::string* error) {
  const std::vector<std::string> words = SplitWords(text);
  if (words.size() != 3) {
    *error = "expected a flash offset, a count and an address";
    return false;
  }
  FirmwareStartCopy copy{target, 0, 0, 0};
  // The offset is held only to the largest flash here, because a flash-size line may still follow.
  if (!SetNumber(words[0], kLargestFlash - 1, &copy.flashOffset, error) ||
      !SetNumber(words[1], kByteSpaceSize, &copy.count, error) ||
      !SetNumber(words[2], kByteSpaceSize - 1, &copy.address, error)) {
    return false;
  }
  if (copy.count == 0) {
    *error = "a count of 0 copies nothing";
    return false;
  }
  // The copy may end exactly at the end of the space: 16 bytes from 0xF0 reach 256 and pass.
  if (copy.address + copy.count > kByteSpaceSize) {
    *error = words[1] + " bytes from " + words[2] + " run past the end of the 256 bytes";
    return false;
  }
  m->notebook.firmwareStartCopies.push_back(copy);
  return true;
}

// These names must match the keys in kRules, since ParseMachineText uses them to find the line
// that asked for a copy.
const char* StartCopyKey(CopyTarget target) {
  switch (target) {
    case CopyTarget::EcSpace:
      return "ec-space-from-flash";
    case CopyTarget::BramBank0:
      return "bram-bank0-from-flash";
    case CopyTarget::BramBank1:
      return "bram-bank1-from-flash";
  }
  return "";
}

// The length is counted in bytes, and the value arrives trimmed, so a code cannot begin or end
// with a blank.
bool SetBiosCode(const std::string& text, std::string* field, std::string* error) {
  if (text.size() != kBiosCodeLength) {
    *error = "'" + text + "' is not four characters";
    return false;
  }
  *field = text;
  return true;
}

bool SetFlashSize(const std::string& text, MachineDescription* m, std::string* error) {
  uint32_t size = 0;
  if (!SetNumber(text, kLargestFlash, &size, error)) return false;
  // The upper limit was checked by SetNumber. A power of two has a single bit set, so clearing the
  // lowest one leaves 0: 0x20000 & 0x1FFFF is 0, while 0x30000 & 0x2FFFF is 0x20000 and is
  // refused.
  if (size < kSmallestFlash || (size & (size - 1)) != 0) {
    *error = "'" + text + "' is not a power of two from 64 KB to 16 MB";
    return false;
  }
  m->notebook.flashSize = size;
  return true;
}

// The kind is a template argument so that each instance has the plain signature a KeyRule row
// needs and can stand in the table directly.
template <BusyKind kind>
bool SetBusyTime(const std::string& text, MachineDescription* m, std::string* error) {
  uint32_t microseconds = 0;
  if (!SetNumber(text, kLongestBusyUs, &microseconds, error)) return false;
  m->notebook.busyTimes[static_cast<size_t>(kind)] = microseconds;
  return true;
}

// One accepted key and the function that stores its value. The function gets the value trimmed and
// possibly empty, and on failure describes only the problem, without key or line. Being a plain
// function pointer, it takes only lambdas that capture nothing.
struct KeyRule {
  const char* key;
  bool (*apply)(const std::string& value, MachineDescription* machine, std::string* error);
};

// New machine properties are new rows.
const KeyRule kRules[] = {
    {"chip",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       if (ParseChipModel(v, &m->notebook.chip)) return true;
       *e = "unknown chip model '" + v + "'";
       return false;
     }},
    {"flash-size", SetFlashSize},
    {"flash-file",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       // Kept as written; ReadMachineFile later puts the machine file's folder in front of a
       // relative path.
       m->flashFile = v;
       if (!v.empty()) return true;
       *e = "empty path";
       return false;
     }},
    {"state-file",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       // Unlike flash-file this key may be left out, and the path then stays empty; an empty value
       // for a key that is given is still an error.
       m->stateFile = v;
       if (!v.empty()) return true;
       *e = "empty path";
       return false;
     }},
    {"ec-command-port",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, 0xFFFF, &m->notebook.ecCommandPort, e);
     }},
    {"ec-data-port",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, 0xFFFF, &m->notebook.ecDataPort, e);
     }},
    {"flash-end-command",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, 0xFF, &m->notebook.flashEndCommand, e);
     }},
    {"ec-take-delay-us",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, UINT32_MAX, &m->notebook.ecTakeDelayUs, e);
     }},
    {"ec-answer-delay-us",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, UINT32_MAX, &m->notebook.ecAnswerDelayUs, e);
     }},
    {"ec-restart-us",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, kLongestRestartUs, &m->notebook.ecRestartUs, e);
     }},
    {"access-cost-us",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, 1000000, &m->notebook.accessCostUs, e);
     }},
    {"instant-flash",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetSwitch(v, &m->notebook.instantFlash, e);
     }},
    {"sector-erase-us", SetBusyTime<BusyKind::SectorErase1K>},
    {"block-erase-32k-us", SetBusyTime<BusyKind::BlockErase32K>},
    {"block-erase-64k-us", SetBusyTime<BusyKind::BlockErase64K>},
    {"page-program-us", SetBusyTime<BusyKind::PageProgram>},
    {"aai-step-us", SetBusyTime<BusyKind::AaiStep>},
    {"status-write-us", SetBusyTime<BusyKind::StatusWrite>},
    {"flash-mode-kept",
     [](const std::string& v, MachineDescription* m, std::string* e) { return SetSwitch(v, &m->flashModeKept, e); }},
    {"flash-written-through",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetSwitch(v, &m->flashWrittenThrough, e);
     }},
    {"no-ec",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetSwitch(v, &m->notebook.faults.noEc, e);
     }},
    {"ack-override",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, 0xFF, &m->notebook.faults.ackOverride, e);
     }},
    {"stale-output-byte",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, 0xFF, &m->notebook.faults.staleOutputByte, e);
     }},
    {"ack-delay-us",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, UINT32_MAX, &m->notebook.faults.ackDelayUs, e);
     }},
    {"ec-stops-after-command-writes",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, INT32_MAX, &m->notebook.faults.ecStopsAfterCommandWrites, e);
     }},
    {"stuck-bit-address",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, kLargestFlash - 1, &m->notebook.faults.stuckBitAddress, e);
     }},
    {"stuck-bit-mask",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, 0xFF, &m->notebook.faults.stuckBitMask, e);
     }},
    {"unerasable-bank",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, 0xFF, &m->notebook.faults.unerasableBank, e);
     }},
    {"flash-stays-busy",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetSwitch(v, &m->notebook.faults.flashStaysBusy, e);
     }},
    {"slow-flash",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetSwitch(v, &m->notebook.faults.slowFlash, e);
     }},
    {"kbc-stuck",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetSwitch(v, &m->notebook.faults.kbcStuck, e);
     }},
    {"no-acpi-ec",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetSwitch(v, &m->notebook.faults.noAcpiEc, e);
     }},
    {"ec-space",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetBytesAt(v, &m->notebook.ecSpace, e);
     }},
    {"super-io-index-port",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       uint16_t& port = m->notebook.superIo.indexPort;
       // Handled before the number is parsed, as ParseNumber would refuse the word.
       if (v == "none") {
         port = kNoSuperIo;
         return true;
       }
       if (!SetNumber(v, 0xFFFF, &port, e)) return false;
       // The comparison is on the number, so 46 does as well as 0x2E. A refused port has already
       // been stored, but goes away with the rest of the description.
       if (port == SioIndexPort2E || port == SioIndexPort4E) return true;
       *e = "'" + v + "' is not 0x2E, 0x4E or none";
       return false;
     }},
    {"super-io-chip-id",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, 0xFFFF, &m->notebook.superIo.chipId, e);
     }},
    {"bram-bank0-base",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       // One below the highest port, so that base + 1 is still a 16-bit port number.
       return SetNumber(v, 0xFFFE, &m->notebook.superIo.bramBase[0], e);
     }},
    {"bram-bank1-base",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, 0xFFFE, &m->notebook.superIo.bramBase[1], e);
     }},
    {"bram-bank0",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetBytesAt(v, &m->notebook.superIo.bram[0], e);
     }},
    {"bram-bank1",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetBytesAt(v, &m->notebook.superIo.bram[1], e);
     }},
    {"ec-space-from-flash",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return AddStartCopy(v, CopyTarget::EcSpace, m, e);
     }},
    {"bram-bank0-from-flash",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return AddStartCopy(v, CopyTarget::BramBank0, m, e);
     }},
    {"bram-bank1-from-flash",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return AddStartCopy(v, CopyTarget::BramBank1, m, e);
     }},
    {"bios-board-code",
     [](const std::string& v, MachineDescription* m, std::string* e) { return SetBiosCode(v, &m->bios.boardCode, e); }},
    {"bios-model-code",
     [](const std::string& v, MachineDescription* m, std::string* e) { return SetBiosCode(v, &m->bios.modelCode, e); }},
    {"ec-firmware-version",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       // Parsed into a local so that the optional field is set only by a valid value; left unset,
       // it makes FlashDllGetEcFirmwareVersion return 0, which a given version of 0 does not.
       int32_t version = 0;
       if (!SetSignedNumber(v, &version, e)) return false;
       m->bios.ecFirmwareVersion = version;
       return true;
     }},
};

// Matches the key exactly, case included. The result points into the static table and is null for
// an unknown key.
const KeyRule* FindRule(const std::string& key) {
  for (const KeyRule& rule : kRules) {
    if (key == rule.key) return &rule;
  }
  return nullptr;
}

// Both slash styles and drive letters count on every platform, so a Windows path is not given a
// folder prefix elsewhere either.
bool IsAbsolutePath(const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
  return path.size() > 1 && path[1] == ':';  // a drive letter
}

}  // namespace

// Fills a local description and copies it out at the very end, so *machine is untouched when
// anything fails. Paths come out as written.
bool ParseMachineText(const std::string& text, MachineDescription* machine, std::string* error) {
  MachineDescription parsed;
  // Serves twice: to refuse a repeated key, and to name the line of a start copy that turns out
  // not to fit the flash.
  std::map<std::string, int> lineOfKey;
  std::istringstream lines(text);
  std::string line;
  // Blank and comment lines are counted too, so the number in a message matches what an editor
  // shows.
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string content = Trim(line);
    // A # opens a comment only at the start of a line; further on it is part of the value.
    if (content.empty() || content[0] == '#') continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    // Only the first equals sign divides the line, so "flash-file=a=b.bin" gives the path
    // "a=b.bin".
    const size_t equals = content.find('=');
    if (equals == std::string::npos) {
      *error = where + "expected key=value, found '" + content + "'";
      return false;
    }
    const std::string key = Trim(content.substr(0, equals));
    const std::string value = Trim(content.substr(equals + 1));
    const KeyRule* rule = FindRule(key);
    if (rule == nullptr) {
      *error = where + "unknown key '" + key + "'";
      return false;
    }
    // emplace leaves an existing entry alone and reports false, so the message carries the number
    // of the second line. This also limits each copy target to one start copy.
    if (!lineOfKey.emplace(key, number).second) {
      *error = where + "'" + key + "' is given twice";
      return false;
    }
    std::string problem;
    if (!rule->apply(value, &parsed, &problem)) {
      *error = where + key + ": " + problem;
      return false;
    }
  }
  // The one key that must be present; others left out keep the defaults of MachineDescription.
  if (parsed.flashFile.empty()) {
    *error = "no flash-file given";
    return false;
  }
  // Waits for the last line because port keys may come in any order, and one that is given may
  // meet the default of another.
  if (!CheckNoPortShared(parsed.notebook, error)) return false;
  for (const FirmwareStartCopy& copy : parsed.notebook.firmwareStartCopies) {
    // The sum cannot overflow, as AddStartCopy bounds both parts. Ending at the flash size is
    // allowed: 16 bytes from 0xFFF0 just fit a flash of 0x10000.
    if (copy.flashOffset + copy.count > parsed.notebook.flashSize) {
      const char* key = StartCopyKey(copy.target);
      *error = "line " + std::to_string(lineOfKey[key]) + ": " + key + ": the bytes run past the end of the flash";
      return false;
    }
  }
  *machine = parsed;
  return true;
}

bool ReadMachineFile(const std::string& path, MachineDescription* machine, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = path + ": cannot be opened";
    return false;
  }
  std::ostringstream text;
  // An empty file leaves the text empty, and parsing then fails for want of a flash-file.
  text << file.rdbuf();
  std::string problem;
  if (!ParseMachineText(text.str(), machine, &problem)) {
    *error = path + ": " + problem;
    return false;
  }
  // The folder keeps its trailing slash: "sims/a.txt" with flash-file "chip.bin" gives
  // "sims/chip.bin". A path without a slash gives no folder, and the names stay relative to the
  // working directory.
  const size_t slash = path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  for (std::string* file : {&machine->flashFile, &machine->stateFile}) {
    // An empty state file must stay empty, or a machine without one would end up with the folder
    // itself as its path.
    if (!file->empty() && !IsAbsolutePath(*file)) *file = folder + *file;
  }
  return true;
}

}  // namespace sim
