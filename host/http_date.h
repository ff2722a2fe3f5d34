// The Date header: HTTP's IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT") from a clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace velorin {

// The IMF-fixdate of a moment given in whole seconds since 1970-01-01 00:00:00 UTC, for years
// 0 to 9999 (other years are clamped to that span).
std::string imfFixdate(std::int64_t secondsSinceEpoch);

using WallClock = std::function<std::chrono::system_clock::time_point()>;

// The Date value of the current second: formatted once a second, not per answer. One per
// serving thread (not shared between threads).
class DateHeader {
 public:
  explicit DateHeader(WallClock clock) : clock_(std::move(clock)) {}
  const std::string& now();

 private:
  WallClock clock_;
  std::int64_t second_ = 0;
  std::string text_;
};

}  // namespace velorin
