#include "platform/os/single_instance.h"

#include <windows.h>

#include <sddl.h>

namespace os {

struct SingleInstance::Held {
  HANDLE mutex;
  ~Held() {
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  }
};

namespace {

// Full access for the system account and the administrators, whatever session they run
// in: a flasher started by a deployment service and one started by a person see each other.
constexpr wchar_t kAccessForAdministrators[] = L"D:(A;;GA;;;SY)(A;;GA;;;BA)";

HANDLE OpenOrMakeMutex(const std::wstring& name) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (ConvertStringSecurityDescriptorToSecurityDescriptorW(kAccessForAdministrators, SDDL_REVISION_1, &descriptor,
                                                           nullptr)) {
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    HANDLE mutex = CreateMutexW(&attributes, FALSE, name.c_str());
    LocalFree(descriptor);
    if (mutex) return mutex;
  }
  return CreateMutexW(nullptr, FALSE, name.c_str());
}

}  // namespace

SingleInstance::SingleInstance(const std::wstring& name) {
  HANDLE mutex = OpenOrMakeMutex(name);
  if (!mutex) return;
  // Abandoned: its holder ended without releasing it, so it is ours now.
  const DWORD wait = WaitForSingleObject(mutex, 0);
  if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return;
  }
  held_.reset(new Held{mutex});
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::Release() { held_.reset(); }

}  // namespace os
