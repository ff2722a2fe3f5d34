// When the process ends: an idle timer raced against the activity that the site server signals.
#pragma once

#include <atomic>
#include <chrono>
#include <optional>

namespace velorin {

// A one-slot latch without payload beyond the time of the latest raise. Raising never waits and
// makes no system call; a raise while the latch is set is absorbed, so any number of requests
// between two takes count as one.
class ActivitySignal {
 public:
  using Clock = std::chrono::steady_clock;

  void raise() noexcept;
  // Takes the latch when it is set (clearing it) and tells when it was last raised.
  std::optional<Clock::time_point> take() noexcept;

 private:
  std::atomic<bool> pending_{false};
  std::atomic<Clock::rep> latest_{0};
};

// The idle periods. The program always uses the defaults; tests shorten them.
struct IdlePeriods {
  std::chrono::milliseconds firstIdle{std::chrono::seconds(1200)};      // no window of its own
  std::chrono::milliseconds afterWindow{std::chrono::seconds(15)};      // its window has closed
  std::chrono::milliseconds windowActivity{std::chrono::seconds(600)};  // per request, window case
  std::chrono::milliseconds browserActivity{std::chrono::seconds(21600)};  // per request, default browser
};

// Runs the idle timer against the signal and returns when the timer expires. `hadWindow` tells
// whether an app window of the program's own was opened (and has closed by now).
void runLifetime(ActivitySignal& activity, bool hadWindow, const IdlePeriods& periods = {});

}  // namespace velorin
