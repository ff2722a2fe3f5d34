// When the process ends: an idle timer raced against the activity that the site server signals.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace velorin {

// A one-slot latch without payload. Raising never waits on the taker; a raise while the latch
// is set is absorbed, so any number of requests between two takes count as one.
class ActivitySignal {
 public:
  void raise() noexcept;
  // Waits until the latch is set (then takes it, clearing it, and returns true) or the deadline
  // passes (false).
  bool takeBefore(std::chrono::steady_clock::time_point deadline);

 private:
  std::atomic<bool> pending_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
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
