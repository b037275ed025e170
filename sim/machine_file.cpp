#include "sim/machine_file.h"

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>

namespace sim {
namespace {

constexpr uint32_t kSmallestFlash = 0x10000;
constexpr uint32_t kLargestFlash = 0x1000000;  // what a 24-bit address reaches

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool ParseNumber(const std::string& text, uint64_t max, uint64_t* value, std::string* error) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  const std::string allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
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

template <typename T>
bool SetNumber(const std::string& text, uint64_t max, T* field, std::string* error) {
  uint64_t value = 0;
  if (!ParseNumber(text, max, &value, error)) return false;
  *field = static_cast<T>(value);
  return true;
}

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

bool SetFlashSize(const std::string& text, MachineDescription* m, std::string* error) {
  uint32_t size = 0;
  if (!SetNumber(text, kLargestFlash, &size, error)) return false;
  if (size < kSmallestFlash || (size & (size - 1)) != 0) {
    *error = "'" + text + "' is not a power of two from 64 KB to 16 MB";
    return false;
  }
  m->notebook.flashSize = size;
  return true;
}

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
       m->flashFile = v;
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
    {"access-cost-us",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, 1000000, &m->notebook.accessCostUs, e);
     }},
    {"instant-flash",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetSwitch(v, &m->notebook.instantFlash, e);
     }},
    {"no-ec",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetSwitch(v, &m->notebook.faults.noEc, e);
     }},
    {"ack-override",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetNumber(v, 0xFF, &m->notebook.faults.ackOverride, e);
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
    {"kbc-stuck",
     [](const std::string& v, MachineDescription* m, std::string* e) {
       return SetSwitch(v, &m->notebook.faults.kbcStuck, e);
     }},
};

const KeyRule* FindRule(const std::string& key) {
  for (const KeyRule& rule : kRules) {
    if (key == rule.key) return &rule;
  }
  return nullptr;
}

bool IsAbsolutePath(const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
  return path.size() > 1 && path[1] == ':';  // a drive letter
}

}  // namespace

bool ParseMachineText(const std::string& text, MachineDescription* machine, std::string* error) {
  MachineDescription parsed;
  std::set<std::string> seen;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string content = Trim(line);
    if (content.empty() || content[0] == '#') continue;
    const std::string where = "line " + std::to_string(number) + ": ";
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
    if (!seen.insert(key).second) {
      *error = where + "'" + key + "' is given twice";
      return false;
    }
    std::string problem;
    if (!rule->apply(value, &parsed, &problem)) {
      *error = where + key + ": " + problem;
      return false;
    }
  }
  if (parsed.flashFile.empty()) {
    *error = "no flash-file given";
    return false;
  }
  if (parsed.notebook.ecCommandPort == parsed.notebook.ecDataPort) {
    *error = "ec-command-port and ec-data-port are the same port";
    return false;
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
  text << file.rdbuf();
  std::string problem;
  if (!ParseMachineText(text.str(), machine, &problem)) {
    *error = path + ": " + problem;
    return false;
  }
  if (!IsAbsolutePath(machine->flashFile)) {
    const size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos) machine->flashFile = path.substr(0, slash + 1) + machine->flashFile;
  }
  return true;
}

}  // namespace sim
