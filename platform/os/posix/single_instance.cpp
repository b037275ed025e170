#include "platform/os/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace os {

struct SingleInstance::Held {
  int fd;
  ~Held() { close(fd); }
};

namespace {

std::filesystem::path LockFile(const std::wstring& name) {
  std::wstring file = name;
  std::replace_if(file.begin(), file.end(), [](wchar_t c) { return c == L'\\' || c == L'/'; }, L'_');
  std::error_code error;
  return std::filesystem::temp_directory_path(error) / (file + L".lock");
}

}  // namespace

SingleInstance::SingleInstance(const std::wstring& name) {
  const int fd = open(LockFile(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // A lock belongs to the open file, so a second open in this process is refused as well.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    state_ = errno == EWOULDBLOCK ? GuardState::HeldElsewhere : GuardState::CannotBeMade;
    close(fd);
    return;
  }
  held_.reset(new Held{fd});
  state_ = GuardState::Taken;
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::Release() { held_.reset(); }

}  // namespace os
