// The Date header's IMF-fixdate and its once-a-second formatting.
#include "http_date.h"

#include <gtest/gtest.h>

using namespace velorin;

TEST(HttpDate, FormatsSecondsSinceEpochAsImfFixdate) {
  const std::pair<std::int64_t, const char*> rows[] = {
      {0, "Thu, 01 Jan 1970 00:00:00 GMT"},
      {784111777, "Sun, 06 Nov 1994 08:49:37 GMT"},   // the date RFC 9110 gives as its example
      {951782400, "Tue, 29 Feb 2000 00:00:00 GMT"},   // leap day of a century leap year
      {1709251199, "Thu, 29 Feb 2024 23:59:59 GMT"},  // last second of a leap day
      {1709251200, "Fri, 01 Mar 2024 00:00:00 GMT"},
      {1735689599, "Tue, 31 Dec 2024 23:59:59 GMT"},
      {4107542400, "Mon, 01 Mar 2100 00:00:00 GMT"},  // 2100 is no leap year
      {-1, "Wed, 31 Dec 1969 23:59:59 GMT"},
      {253402300799, "Fri, 31 Dec 9999 23:59:59 GMT"},
      {253402300800, "Fri, 31 Dec 9999 23:59:59 GMT"},  // past the four-digit years: clamped
  };
  for (const auto& [seconds, text] : rows) EXPECT_EQ(imfFixdate(seconds), text) << seconds;
}

TEST(HttpDate, FollowsTheClockSecondBySecond) {
  using namespace std::chrono;
  system_clock::time_point now{seconds(784111777)};
  DateHeader date([&] { return now; });
  EXPECT_EQ(date.now(), "Sun, 06 Nov 1994 08:49:37 GMT");
  now += milliseconds(999);
  EXPECT_EQ(date.now(), "Sun, 06 Nov 1994 08:49:37 GMT");
  now += milliseconds(1);
  EXPECT_EQ(date.now(), "Sun, 06 Nov 1994 08:49:38 GMT");
  now -= hours(24);  // a clock set back is followed too
  EXPECT_EQ(date.now(), "Sat, 05 Nov 1994 08:49:38 GMT");
}
