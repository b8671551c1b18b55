/*
 * Converts dates between text, year-month-day fields and day counts. The parsers first check the
 * text's length and separators, then read its parts with Digits, whose -1 for a bad part fails the
 * closing IsValidDate test just as an impossible day does. DayNumber and DateOfDay undo each other
 * by counting years from March, while AddMonths works on a running count of months.
 */
#include "history/calendar_date.h"

#include <algorithm>

#include "platform/ascii.h"

namespace pw {

namespace {

bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table, so it must be 1 to 12 already; IsValidDate tests it before calling
// here.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// The number that digits (all of them decimal digits) spell; -1 otherwise.
int Digits(std::string_view digits) {
  // Callers pass at most four characters, so the value cannot overflow.
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Fills from the right and drops digits that do not fit: 12345 in width 4 would give 2345, hence
// IsoDateText's need for a valid date.
void PutDigits(std::string& out, int value, int width) {
  std::string digits(static_cast<std::size_t>(width), '0');
  for (int i = width - 1; i >= 0 && value > 0; --i, value /= 10)
    digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
  out += digits;
}

}  // namespace

bool IsValidDate(const CalendarDate& date) {
  return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

std::optional<CalendarDate> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const CalendarDate date{Digits(text.substr(0, 4)), Digits(text.substr(5, 2)),
                          Digits(text.substr(8, 2))};
  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

std::string IsoDateText(const CalendarDate& date) {
  std::string text;
  text.reserve(10);
  PutDigits(text, date.year, 4);
  text += '-';
  PutDigits(text, date.month, 2);
  text += '-';
  PutDigits(text, date.day, 2);
  return text;
}

// The civil-calendar conversions of Howard Hinnant's "chrono-Compatible
// Low-Level Date Algorithms", in eras of 400 years.
long DayNumber(const CalendarDate& date) {
  // January and February count to the year before, which puts the leap day at the end of the
  // counted year.
  const long y = date.year - (date.month <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yearOfEra = y - era * 400;
  const long m = date.month;
  // (153 * m + 2) / 5 is the number of days before month m counted from March: 31 for April (m =
  // 1), 306 for January (m = 10).
  const long dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era has 146097 days, and 1970-01-01 is day 719468 from 0000-03-01: era 4 gives 584388, the
  // day of the era 135080, so the result is 0.
  return era * 146097 + dayOfEra - 719468;
}

CalendarDate DateOfDay(long dayNumber) {
  const long z = dayNumber + 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long dayOfEra = z - era * 146097;
  // The leap days are taken out before dividing by 365. The era's last day, 146096, becomes 145999
  // and so stays in year 399.
  const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long mp = (5 * dayOfYear + 2) / 153;
  const long day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const long month = mp < 10 ? mp + 3 : mp - 9;
  const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

CalendarDate AddMonths(const CalendarDate& date, int months) {
  long index = static_cast<long>(date.year) * 12 + (date.month - 1) + months;
  // 12 is January of year 1. Clamping also keeps the index positive, so that / and % below split
  // it rightly.
  index = std::clamp(index, 12L, 9999L * 12 + 11);
  CalendarDate moved{static_cast<int>(index / 12), static_cast<int>(index % 12) + 1, date.day};
  moved.day = std::min(moved.day, DaysInMonth(moved.year, moved.month));
  return moved;
}

std::optional<CalendarDate> ParseDottedDate(std::string_view text) {
  const std::size_t dot1 = text.find('.');
  const std::size_t dot2 = dot1 == std::string_view::npos ? dot1 : text.find('.', dot1 + 1);
  // Without a first dot dot2 is npos too, so one test covers both. A third dot lands in the year
  // part, where Digits refuses it.
  if (dot2 == std::string_view::npos || dot1 == 0 || dot1 > 2 || dot2 - dot1 - 1 == 0 ||
      dot2 - dot1 - 1 > 2 || text.size() - dot2 - 1 != 4)
    return std::nullopt;
  const CalendarDate date{Digits(text.substr(dot2 + 1)),
                          Digits(text.substr(dot1 + 1, dot2 - dot1 - 1)),
                          Digits(text.substr(0, dot1))};
  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

std::optional<CalendarDate> QuoteTableNameDate(std::string_view fileName) {
  // The length is tested first, which keeps the fixed positions below in bounds.
  if (fileName.size() != 13 || AsciiLower(fileName[0]) != 'k' ||
      !EqualNoCase(fileName.substr(9), ".txt"))
    return std::nullopt;
  const CalendarDate date{Digits(fileName.substr(5, 4)), Digits(fileName.substr(3, 2)),
                          Digits(fileName.substr(1, 2))};
  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

}  // namespace pw
