#include "platform/os/single_instance.h"

#include <windows.h>

#include <sddl.h>

namespace os {
namespace {

static_assert(GuardErrorAccessDenied == ERROR_ACCESS_DENIED && GuardErrorInvalidHandle == ERROR_INVALID_HANDLE &&
                  GuardErrorNotImplemented == ERROR_CALL_NOT_IMPLEMENTED && GuardErrorAlreadyExists == ERROR_ALREADY_EXISTS,
              "the construction reads Windows' error codes");

// The guard's objects, each closed at the end: the namespace stays open as long as the mutex,
// so that it is not destroyed under a holder and made anew, empty, by the next flasher.
class Win32GuardCalls : public GuardCalls {
 public:
  ~Win32GuardCalls() override {
    if (owned_) ReleaseMutex(mutex_);
    if (mutex_) CloseHandle(mutex_);
    if (namespace_) ClosePrivateNamespace(namespace_, 0);
    if (boundary_) DeleteBoundaryDescriptor(boundary_);
  }

  unsigned long MakeBoundary(const wchar_t* name, const wchar_t* sid) override {
    SetLastError(0);
    boundary_ = CreateBoundaryDescriptorW(name, 0);
    // A system without private namespaces (Wine) makes none and names no error.
    if (!boundary_) return GetLastError() != 0 ? GetLastError() : ERROR_CALL_NOT_IMPLEMENTED;
    PSID group = nullptr;
    if (!ConvertStringSidToSidW(sid, &group)) return GetLastError();
    const BOOL added = AddSIDToBoundaryDescriptor(&boundary_, group);
    const DWORD error = added ? 0 : GetLastError();
    LocalFree(group);
    return error;
  }

  unsigned long CreateNamespace(const wchar_t* alias, const wchar_t* sddl) override {
    return WithRights(sddl, [&](SECURITY_ATTRIBUTES* attributes) {
      namespace_ = CreatePrivateNamespaceW(attributes, boundary_, alias);
      return namespace_ ? 0 : GetLastError();
    });
  }

  unsigned long OpenNamespace(const wchar_t* alias) override {
    namespace_ = OpenPrivateNamespaceW(boundary_, alias);
    return namespace_ ? 0 : GetLastError();
  }

  unsigned long MakeMutex(const std::wstring& fullName, const wchar_t* sddl) override {
    return WithRights(sddl, [&](SECURITY_ATTRIBUTES* attributes) {
      SetLastError(0);
      mutex_ = CreateMutexW(attributes, FALSE, fullName.c_str());
      // Set also when an existing mutex was opened.
      return GetLastError() == ERROR_ALREADY_EXISTS || !mutex_ ? GetLastError() : 0;
    });
  }

  Wait TakeMutex() override {
    switch (WaitForSingleObject(mutex_, 0)) {
      case WAIT_OBJECT_0:
        owned_ = true;
        return Wait::Owned;
      case WAIT_ABANDONED:
        owned_ = true;
        return Wait::Abandoned;
      case WAIT_TIMEOUT:
        return Wait::Busy;
      default:
        return Wait::Failed;
    }
  }

 private:
  // Runs make with the security attributes of this descriptor.
  template <typename Make>
  static unsigned long WithRights(const wchar_t* sddl, Make make) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr)) {
      return GetLastError();
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    const unsigned long error = make(&attributes);
    LocalFree(descriptor);
    return error;
  }

  HANDLE boundary_ = nullptr;
  HANDLE namespace_ = nullptr;
  HANDLE mutex_ = nullptr;
  bool owned_ = false;
};

}  // namespace

struct SingleInstance::Held {
  Win32GuardCalls objects;
};

SingleInstance::SingleInstance(const std::wstring& name) {
  auto held = std::make_unique<Held>();
  state_ = TakeGuard(held->objects, name);
  if (state_ == GuardState::Taken) held_ = std::move(held);
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::Release() { held_.reset(); }

}  // namespace os
