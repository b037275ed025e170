#include "platform/os/machine_store.h"

#include <windows.h>

namespace os {
namespace {

constexpr const wchar_t* kSubKey = L"SOFTWARE\\KorrinFlash";
// The 32-bit view whatever the build: the product is 32-bit, and its twin must meet it.
constexpr REGSAM kView = KEY_WOW64_32KEY;

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return L"";
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string Utf8(const wchar_t* wide, size_t count) {
  if (count == 0) return "";
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(count), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(count), utf8.data(), length, nullptr, nullptr);
  return utf8;
}

class Key {
 public:
  Key() = default;
  ~Key() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY* Out() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

std::optional<StoredValues> ReadMachineStore() {
  Key key;
  const LONG opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSubKey, 0, KEY_QUERY_VALUE | kView, key.Out());
  if (opened == ERROR_FILE_NOT_FOUND) return StoredValues{};
  if (opened != ERROR_SUCCESS) return std::nullopt;
  StoredValues values;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD nameLength = 256;
    wchar_t data[1024];
    DWORD type = 0;
    DWORD dataBytes = sizeof data;
    const LONG read = RegEnumValueW(key.Get(), index, name, &nameLength, nullptr, &type,
                                    reinterpret_cast<BYTE*>(data), &dataBytes);
    if (read == ERROR_NO_MORE_ITEMS) break;
    if (read == ERROR_MORE_DATA) continue;  // none of ours is that long
    if (read != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ) continue;
    size_t count = dataBytes / sizeof(wchar_t);
    while (count > 0 && data[count - 1] == L'\0') --count;
    values[Utf8(name, nameLength)] = Utf8(data, count);
  }
  return values;
}

bool UpdateMachineStore(const StoredValues& set, const std::vector<std::string>& removed) {
  Key key;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE | KEY_QUERY_VALUE | kView, nullptr, key.Out(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  bool done = true;
  for (const auto& [name, value] : set) {
    const std::wstring data = Wide(value);
    const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    done = RegSetValueExW(key.Get(), Wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                          bytes) == ERROR_SUCCESS &&
           done;
  }
  for (const std::string& name : removed) {
    const LONG deleted = RegDeleteValueW(key.Get(), Wide(name).c_str());
    done = (deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND) && done;
  }
  return RegFlushKey(key.Get()) == ERROR_SUCCESS && done;
}

}  // namespace os
