/*
 * Splits a headline line into its day and title and returns them with the ticker, address and
 * source, in the order of kHeadlineKeys. HeadlineRecordValues finds where the date ends, and
 * IsoDay checks that part and picks its century from today's year.
 */
#include "records/headline_records.h"

#include <cstdio>

namespace pw {

namespace {

constexpr std::array<RecordKey, 5> kHeadlineKeys = {{
    {"ticker"},
    {"date", true},
    {"title"},
    {"url"},
    {"source"},
}};

// The longest date a line starts with: six bytes, or "??????".
constexpr std::size_t kDateBytes = 6;

int TwoDigits(std::string_view text) {
  return (text[0] - '0') * 10 + (text[1] - '0');
}

// month must be 1 to 12, as it indexes kDays; IsoDay tests the month before it calls this.
int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::span<const RecordKey> HeadlineRecordKeys() {
  return kHeadlineKeys;
}

std::string IsoDay(std::string_view yymmdd, const LocalDateTime& today) {
  if (yymmdd.size() != kDateBytes ||
      yymmdd.find_first_not_of("0123456789") != std::string_view::npos)
    return {};
  const int latest = today.year + 1;
  // Steps back from next year to the nearest year with these digits. In 2025 latest is 2026: "98"
  // goes back 28 years to 1998, "26" stays 2026 and "27" gives 1927. Adding 100 keeps the
  // remainder from going negative.
  int year = latest - ((latest % 100 - TwoDigits(yymmdd)) + 100) % 100;
  const int month = TwoDigits(yymmdd.substr(2));
  const int day = TwoDigits(yymmdd.substr(4));
  if (month < 1 || month > 12 || day < 1 || day > DaysIn(year, month)) return {};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
  return buffer;
}

std::array<RecordValue, 5> HeadlineRecordValues(const HeadlineEntry& entry, std::string_view ticker,
                                                std::string_view source,
                                                const LocalDateTime& today) {
  const std::string_view text = entry.text;
  const std::string between = ": " + std::string(ticker) + " - ";
  std::string date;
  std::string title(text);
  // Looks for the separator only at offsets 0 to 6, so the same text later in a title is not taken
  // for it. If it is not found, the whole line stays the title and the date is empty.
  for (std::size_t at = 0; at <= kDateBytes && at + between.size() <= text.size(); ++at) {
    if (text.compare(at, between.size(), between) != 0) continue;
    date = IsoDay(text.substr(0, at), today);
    title = text.substr(at + between.size());
    break;
  }
  return {RecordValue::Text(std::string(ticker)), RecordValue::TextOrNull(std::move(date)),
          RecordValue::Text(std::move(title)), RecordValue::TextOrNull(entry.url),
          RecordValue::Text(std::string(source))};
}

}  // namespace pw
