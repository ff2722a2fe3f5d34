#include "lifetime.h"

namespace velorin {

void ActivitySignal::raise() noexcept {
  if (pending_.exchange(true)) return;  // already set: absorbed
  { std::lock_guard lock(mutex_); }     // pairs with the taker's check, so no wake-up is lost
  wake_.notify_one();
}

bool ActivitySignal::takeBefore(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  if (!wake_.wait_until(lock, deadline, [this] { return pending_.load(); })) return false;
  pending_.store(false);
  return true;
}

void runLifetime(ActivitySignal& activity, bool hadWindow, const IdlePeriods& periods) {
  using clock = std::chrono::steady_clock;
  auto deadline = clock::now() + periods.firstIdle;
  if (hadWindow) deadline = clock::now() + periods.afterWindow;
  const auto perRequest = hadWindow ? periods.windowActivity : periods.browserActivity;
  while (activity.takeBefore(deadline)) deadline = clock::now() + perRequest;
}

}  // namespace velorin
