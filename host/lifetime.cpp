// The activity latch and the idle timer loop that decides when the process ends.
#include "lifetime.h"

#include <thread>

namespace velorin {

void ActivitySignal::raise() noexcept {
  latest_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
  pending_.store(true, std::memory_order_release);
}

std::optional<ActivitySignal::Clock::time_point> ActivitySignal::take() noexcept {
  if (!pending_.exchange(false, std::memory_order_acquire)) return std::nullopt;
  return Clock::time_point(Clock::duration(latest_.load(std::memory_order_relaxed)));
}

// The timer is not woken by each request: it sleeps until its deadline and then looks whether
// requests came meanwhile. A request restarts the full period from the moment it arrived, so the
// process ends exactly as if the timer had been restarted right then, without a wake-up per
// request on the serving side.
void runLifetime(ActivitySignal& activity, bool hadWindow, const IdlePeriods& periods) {
  using Clock = ActivitySignal::Clock;
  const auto perRequest = hadWindow ? periods.windowActivity : periods.browserActivity;
  auto deadline = Clock::now() + (hadWindow ? periods.afterWindow : periods.firstIdle);
  // A signal latched while the window was open is taken at the first look: a full period from now.
  if (activity.take()) deadline = Clock::now() + perRequest;
  for (;;) {
    // Some systems wake a sleeper a little early: the period must really have passed.
    while (Clock::now() < deadline) std::this_thread::sleep_until(deadline);
    const auto latest = activity.take();
    if (!latest) return;
    deadline = *latest + perRequest;
  }
}

}  // namespace velorin
