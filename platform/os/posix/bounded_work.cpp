#include "platform/os/bounded_work.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace os {

bool RunWithin(std::function<void()> work, uint32_t limitMs) {
  struct Ended {
    std::mutex mutex;
    std::condition_variable signal;
    bool ended = false;
  };
  const auto ended = std::make_shared<Ended>();
  std::thread([ended, work = std::move(work)] {
    work();
    const std::lock_guard<std::mutex> lock(ended->mutex);
    ended->ended = true;
    ended->signal.notify_all();
  }).detach();
  std::unique_lock<std::mutex> lock(ended->mutex);
  return ended->signal.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return ended->ended; });
}

}  // namespace os
