// Calendar arithmetic for the sample data: the service's local date, the
// days before it, and the yymmdd keys that article addresses carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pw::demo {

struct Date {
  int year = 1970;  // full year
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
  bool operator==(const Date&) const = default;
};

// The moment a page is made for, in the service's local time.
struct Moment {
  Date date;
  int hour = 0;
  int minute = 0;
  std::int64_t unixTime = 0;
};

Moment LocalMoment();

// Days since 1970-01-01; negative before it.
std::int64_t DayNumber(Date date);
Date DateFromDayNumber(std::int64_t dayNumber);
Date DaysBefore(Date date, int days);
// 29 February becomes 28 February.
Date SameDayLastYear(Date date);

// "yymmdd".
std::string DateKey(Date date);
// Six digits with a real month and day; the year is taken as 20yy.
std::optional<Date> ParseDateKey(std::string_view key);

// "8 June 2026".
std::string LongDate(Date date);
// "4:01PM".
std::string ClockTime(int hour, int minute);

}  // namespace pw::demo
