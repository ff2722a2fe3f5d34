// IMF-fixdate formatting over the civil calendar of <chrono>: no gmtime, no locale.
#include "http_date.h"

#include <algorithm>

namespace velorin {

std::string imfFixdate(std::int64_t secondsSinceEpoch) {
  using namespace std::chrono;
  // 0000-01-01 and 9999-12-31 23:59:59, in seconds since 1970.
  constexpr std::int64_t first = -62167219200, last = 253402300799;
  const sys_seconds t{seconds(std::clamp(secondsSinceEpoch, first, last))};
  const sys_days day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<seconds> time{t - day};
  static constexpr const char* dayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  auto two = [](long v) { return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; };
  const int y = static_cast<int>(ymd.year());
  std::string out = dayNames[weekday(day).c_encoding()];
  out += ", " + two(static_cast<unsigned>(ymd.day())) + " " + monthNames[static_cast<unsigned>(ymd.month()) - 1] + " ";
  out += two(y / 100) + two(y % 100) + " ";
  out += two(time.hours().count()) + ":" + two(time.minutes().count()) + ":" + two(time.seconds().count()) + " GMT";
  return out;
}

const std::string& DateHeader::now() {
  using namespace std::chrono;
  const std::int64_t second = floor<seconds>(clock_()).time_since_epoch().count();
  if (text_.empty() || second != second_) {
    second_ = second;
    text_ = imfFixdate(second);
  }
  return text_;
}

}  // namespace velorin
