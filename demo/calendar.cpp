/*
 * Converts dates to and from day numbers, six-digit keys and display text. Day arithmetic goes
 * through the day number: DaysBefore converts, subtracts and converts back, so month and year ends
 * need no cases of their own. Apart from LocalMoment, which reads the clock, results depend on the
 * arguments alone.
 */
#include "demo/calendar.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace pw::demo {

namespace {

bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table unchecked and must be 1 to 12; ParseDateKey tests it before calling.
int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

}  // namespace

Moment LocalMoment() {
  // The clock is read once, so the date, the time of day and unixTime describe the same instant.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  Moment m;
  m.date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  m.hour = local.tm_hour;
  m.minute = local.tm_min;
  m.unixTime = static_cast<std::int64_t>(now);
  return m;
}

// Howard Hinnant's days-from-civil, valid for the whole proleptic calendar.
std::int64_t DayNumber(Date date) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  const std::int64_t y = date.month <= 2 ? date.year - 1 : date.year;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (date.month + 9) % 12;
  // For 1970-01-01, y is 1969, era 4, yoe 369, mp 10 and doy 306, so doe is 135080 and 584388 +
  // 135080 - 719468 = 0.
  const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Date DateFromDayNumber(std::int64_t dayNumber) {
  const std::int64_t z = dayNumber + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The divisions take out the leap days. On the last day of an era, doe 146096, they leave 145999
  // / 365 = 399; without the final term it would be 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

Date DaysBefore(Date date, int days) {
  return DateFromDayNumber(DayNumber(date) - days);
}

Date SameDayLastYear(Date date) {
  Date d{date.year - 1, date.month, date.day};
  if (d.day > DaysInMonth(d.year, d.month)) d.day = DaysInMonth(d.year, d.month);
  return d;
}

std::string DateKey(Date date) {
  char key[16];
  // The second modulo keeps negative years in range: -1 becomes 99. The century is lost, so a key
  // made from 1999 parses as 2099.
  std::snprintf(key, sizeof key, "%02d%02d%02d", ((date.year % 100) + 100) % 100, date.month,
                date.day);
  return key;
}

std::optional<Date> ParseDateKey(std::string_view key) {
  if (key.size() != 6) return std::nullopt;
  for (char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  auto two = [&](std::size_t at) { return (key[at] - '0') * 10 + (key[at + 1] - '0'); };
  Date d{2000 + two(0), two(2), two(4)};
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) {
    return std::nullopt;
  }
  return d;
}

std::string LongDate(Date date) {
  static constexpr std::array<const char*, 12> kMonths = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  return std::to_string(date.day) + " " + kMonths[static_cast<std::size_t>(date.month - 1)] + " " +
         std::to_string(date.year);
}

std::string ClockTime(int hour, int minute) {
  // Hour 0 prints as 12AM and hour 12 as 12PM.
  const int h12 = hour % 12 == 0 ? 12 : hour % 12;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d%s", h12, minute, hour < 12 ? "AM" : "PM");
  return text;
}

}  // namespace pw::demo
