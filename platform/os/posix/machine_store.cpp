#include "platform/os/machine_store.h"

namespace os {
namespace {
StoredValues gValues;
bool gReadsFail = false;
bool gWritesFail = false;
}  // namespace

std::optional<StoredValues> ReadMachineStore() {
  if (gReadsFail) return std::nullopt;
  return gValues;
}

bool UpdateMachineStore(const StoredValues& set, const std::vector<std::string>& removed) {
  if (gWritesFail) return false;
  for (const auto& [name, value] : set) gValues[name] = value;
  for (const std::string& name : removed) gValues.erase(name);
  return true;
}

void SetMachineStore(const StoredValues& values) { gValues = values; }

void SetMachineStoreFailing(bool reads, bool writes) {
  gReadsFail = reads;
  gWritesFail = writes;
}

}  // namespace os
