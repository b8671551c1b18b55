#include "sources/feed_dates.h"

#include <array>

#include "platform/ascii.h"
#include "platform/local_time.h"

namespace pw {

namespace {

// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = static_cast<unsigned>((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool IsLeap(std::int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(std::int64_t y, int m) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[static_cast<std::size_t>(m - 1)];
}

std::optional<std::int64_t> Moment(std::int64_t y, int mo, int d, int h, int mi, int s,
                                   int offsetMinutes) {
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 ||
      mi > 59 || s > 60)
    return std::nullopt;
  return DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s - offsetMinutes * 60LL;
}

// Reads exactly count digits at the front of text.
bool Number(std::string_view& text, std::size_t count, int& value) {
  if (text.size() < count) return false;
  value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  text.remove_prefix(count);
  return true;
}

// One or more digits, at most max of them.
bool Digits(std::string_view& text, std::size_t max, int& value) {
  std::size_t n = 0;
  while (n < text.size() && n < max && text[n] >= '0' && text[n] <= '9') ++n;
  return n > 0 && Number(text, n, value);
}

bool Take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
}

std::string_view Word(std::string_view& text) {
  std::size_t n = 0;
  while (n < text.size() && ((text[n] >= 'A' && text[n] <= 'Z') || (text[n] >= 'a' && text[n] <= 'z')))
    ++n;
  const std::string_view word = text.substr(0, n);
  text.remove_prefix(n);
  return word;
}

// "+hhmm", "-hhmm", or a zone name of RFC 822 (military letters are taken
// as RFC 2822 says: as no known offset, 0).
bool Zone(std::string_view text, int& minutes) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    int hh = 0;
    int mm = 0;
    if (!Number(text, 2, hh) || !Number(text, 2, mm) || mm > 59) return false;
    minutes = (negative ? -1 : 1) * (hh * 60 + mm);
    return text.empty();
  }
  struct Named {
    std::string_view name;
    int hours;
  };
  static constexpr Named kZones[] = {{"UT", 0},   {"UTC", 0},  {"GMT", 0},  {"Z", 0},
                                     {"EST", -5}, {"EDT", -4}, {"CST", -6}, {"CDT", -5},
                                     {"MST", -7}, {"MDT", -6}, {"PST", -8}, {"PDT", -7}};
  for (const Named& z : kZones) {
    if (EqualNoCase(text, z.name)) {
      minutes = z.hours * 60;
      return true;
    }
  }
  if (text.size() == 1 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
    minutes = 0;
    return true;
  }
  return false;
}

int MonthNamed(std::string_view name) {
  static constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 0; i < 12; ++i)
    if (EqualNoCase(name, kMonths[i])) return i + 1;
  return 0;
}

}  // namespace

std::optional<std::int64_t> ParseRfc822Date(std::string_view text) {
  SkipBlanks(text);
  // The day's name is optional, and not checked against the date.
  const std::size_t comma = text.find(',');
  if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
  SkipBlanks(text);
  int day = 0;
  int year = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  if (!Digits(text, 2, day)) return std::nullopt;
  SkipBlanks(text);
  const int month = MonthNamed(Word(text));
  SkipBlanks(text);
  const std::size_t before = text.size();
  if (month == 0 || !Digits(text, 4, year)) return std::nullopt;
  // Two digits, as RFC 822 wrote years: RFC 2822's rule.
  if (before - text.size() == 2) year += year < 50 ? 2000 : 1900;
  SkipBlanks(text);
  if (!Number(text, 2, hour) || !Take(text, ':') || !Number(text, 2, minute)) return std::nullopt;
  if (Take(text, ':') && !Number(text, 2, second)) return std::nullopt;
  SkipBlanks(text);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  int offset = 0;
  if (!Zone(text, offset)) return std::nullopt;
  return Moment(year, month, day, hour, minute, second, offset);
}

std::optional<std::int64_t> ParseRfc3339Date(std::string_view text) {
  SkipBlanks(text);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  if (!Number(text, 4, year) || !Take(text, '-') || !Number(text, 2, month) || !Take(text, '-') ||
      !Number(text, 2, day))
    return std::nullopt;
  if (text.empty() || (text.front() != 'T' && text.front() != 't' && text.front() != ' '))
    return std::nullopt;
  text.remove_prefix(1);
  if (!Number(text, 2, hour) || !Take(text, ':') || !Number(text, 2, minute) || !Take(text, ':') ||
      !Number(text, 2, second))
    return std::nullopt;
  if (Take(text, '.')) {
    int fraction = 0;
    if (!Digits(text, 1, fraction)) return std::nullopt;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9') text.remove_prefix(1);
  }
  int offset = 0;
  if (text == "Z" || text == "z") {
    offset = 0;
  } else if (text.size() == 6 && (text[0] == '+' || text[0] == '-') && text[3] == ':') {
    const bool negative = text[0] == '-';
    std::string_view rest = text.substr(1);
    int hh = 0;
    int mm = 0;
    if (!Number(rest, 2, hh) || !Take(rest, ':') || !Number(rest, 2, mm) || mm > 59)
      return std::nullopt;
    offset = (negative ? -1 : 1) * (hh * 60 + mm);
  } else {
    return std::nullopt;
  }
  return Moment(year, month, day, hour, minute, second, offset);
}

std::string LocalDateKey(std::optional<std::int64_t> moment) {
  const std::optional<LocalDateTime> local =
      moment ? LocalTimeOf(*moment) : std::optional<LocalDateTime>();
  if (!local) return "??????";
  // By hand: this runs once per feed item.
  std::string key(6, '0');
  const int parts[] = {((local->year % 100) + 100) % 100, local->month, local->day};
  for (std::size_t i = 0; i < 3; ++i) {
    key[2 * i] = static_cast<char>('0' + parts[i] / 10);
    key[2 * i + 1] = static_cast<char>('0' + parts[i] % 10);
  }
  return key;
}

}  // namespace pw
