#pragma once
// A few named text values kept on the machine itself, where only administrators can write
// and where a new copy of the kit finds them again.
//
// Windows: the values of HKEY_LOCAL_MACHINE\SOFTWARE\KorrinFlash in the 32-bit view of the
// registry, for both builds: on 64-bit Windows that is
// HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\KorrinFlash, so the product and its x86-64 twin
// read and write the same values. Every change is flushed to disk before it returns.
// Elsewhere: values in memory, which the tests set and break.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace os {

using StoredValues = std::map<std::string, std::string>;  // name to value, both UTF-8

// The key as a management tool's detection rule names it.
constexpr const char* MachineStoreKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\KorrinFlash";

// The values; empty when the key is not there; nullopt when it could not be read.
std::optional<StoredValues> ReadMachineStore();

// Sets these values and removes the named ones (a name not there is no failure), then
// flushes; false when any of it failed, and then nothing can be told of what is stored.
bool UpdateMachineStore(const StoredValues& set, const std::vector<std::string>& removed);

#ifndef _WIN32
// The native build keeps the values in memory: the tests set them and make either side fail.
void SetMachineStore(const StoredValues& values);
void SetMachineStoreFailing(bool reads, bool writes);
#endif

}  // namespace os
