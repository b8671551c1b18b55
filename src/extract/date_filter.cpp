/*
 * Turns a day into the year, month and day key that headline lines are searched for, and gives the
 * dialog its opening texts. A command line day is first held to its strict form, then takes the
 * dialog's own path, so both share the range checks.
 */
#include "extract/date_filter.h"

#include <cstdio>

#include "platform/ascii.h"

namespace pw {

namespace {

std::string Format(const char* format, int value) {
  // An int takes at most eleven characters here, plus the closing zero.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

DateFieldTexts InitialDateFields(const LocalDateTime& reference) {
  return DateFieldTexts{Format("%02i", reference.day), Format("%02i", reference.month),
                        Format("%04i", reference.year)};
}

std::optional<std::string> AcceptFilterDialog(bool allMessages, std::string_view day,
                                              std::string_view month, std::string_view year,
                                              const LocalDateTime& reference) {
  if (allMessages) return std::string(kAllHeadlinesFilter);
  const long long d = LeadingInt(day);
  const long long m = LeadingInt(month);
  const long long y = LeadingInt(year);
  if (d < 1 || d > 31 || m < 1 || m > 12) return std::nullopt;
  // The years 1997 up to the reference year pass; 1996 gives 96 and is refused.
  if (y > reference.year || y - 1900 < 97) return std::nullopt;
  std::string key = Format("%02i", static_cast<int>(y % 100));
  key.append(month);
  key.append(day);
  return key;
}

std::optional<std::string> DayFilterKey(std::string_view day, const LocalDateTime& today) {
  constexpr std::string_view kForm = "00.00.0000";
  if (day.size() != kForm.size()) return std::nullopt;
  for (std::size_t i = 0; i < kForm.size(); ++i) {
    const bool digit = day[i] >= '0' && day[i] <= '9';
    if (kForm[i] == '.' ? day[i] != '.' : !digit) return std::nullopt;
  }
  // The form check makes these offsets sure: "05.03.2024" gives "05", "03" and "2024", hence the
  // key "240305".
  return AcceptFilterDialog(false, day.substr(0, 2), day.substr(3, 2), day.substr(6, 4), today);
}

}  // namespace pw
