// Calendar dates of the price history: ISO 8601 text (YYYY-MM-DD, years
// 0001 to 9999, the proleptic Gregorian calendar), the day numbers the
// charts place them by, and the date in a saved table's name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pw {

struct CalendarDate {
  int year = 1970;
  int month = 1;
  int day = 1;
  auto operator<=>(const CalendarDate&) const = default;
};

// A real day of years 1 to 9999: the month 1 to 12, the day within it.
bool IsValidDate(const CalendarDate& date);

// "YYYY-MM-DD" exactly, of a valid date; nothing for anything else
// (10000-01-01, 2024-02-30, 2024-1-5).
std::optional<CalendarDate> ParseIsoDate(std::string_view text);
// REQUIRES: IsValidDate(date).
std::string IsoDateText(const CalendarDate& date);

// Days since 1970-01-01 (negative before it).
long DayNumber(const CalendarDate& date);
CalendarDate DateOfDay(long dayNumber);

// The same day months later (earlier for a negative count), the last day
// of the month when it is shorter: 2024-03-31 less one month is
// 2024-02-29. Kept within years 1 to 9999.
CalendarDate AddMonths(const CalendarDate& date, int months);

// A date as the portfolio's entries give it, D.M.YYYY (one or two digits
// for the day and the month: 01.02.1998, 1.2.1998); nothing otherwise.
std::optional<CalendarDate> ParseDottedDate(std::string_view text);

// The date of a plain quotes table's name, "K" + ddmmyyyy + ".txt" (any
// letter case of K and .txt), as the Quotes table proposes it; nothing
// when the name is not of that form or the date is no real day.
std::optional<CalendarDate> QuoteTableNameDate(std::string_view fileName);

}  // namespace pw
