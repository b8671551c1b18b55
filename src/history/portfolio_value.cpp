/*
 * Reads price histories into one quote per day and adds them up into the chart of a portfolio's
 * total. LoadDailyQuotes gives each ticker's days in ascending order, and the rest builds on that
 * order. PortfolioValueChart gathers the days of all tickers, walks them once while keeping each
 * holding's latest quote, and passes one sample per day to a SeriesReducer.
 */
#include "history/portfolio_value.h"

#include <algorithm>
#include <charconv>

#include "history/history_file.h"
#include "history/quote_number.h"

namespace pw {

namespace {

// A value whose text does not fit the buffer, such as 1e100 with its 101 digits, comes out as "?".
std::string MoneyText(double value) {
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Every day of quotes within range, ascending, once.
std::vector<long> DaysIn(const std::vector<std::vector<DailyQuote>>& quotes,
                         const DateRange& range) {
  std::vector<long> days;
  for (const std::vector<DailyQuote>& ticker : quotes)
    for (const DailyQuote& q : ticker)
      if (range.contains(DateOfDay(q.day))) days.push_back(q.day);
  // unique drops only equal neighbours, so the sort must come first.
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return days;
}

}  // namespace

Status LoadDailyQuotes(FileSystem& files, const std::string& path, std::vector<DailyQuote>& days) {
  days.clear();
  HistoryFile history;
  if (Status s = history.open(files, path); !s.ok()) return s.isNotFound() ? Status::Ok() : s;
  HistoryLines& lines = history.lines();
  std::string_view line;
  HistoryRecord record;
  while (lines.next(line)) {
    if (Status s = ParseRecordLine(line, record); !s.ok())
      return NotAHistory(path, "line " + std::to_string(lines.lineNumber()) + ": " + s.message());
    const long day = DayNumber(record.date);
    // An earlier date is refused because the merging below looks only at the last day, and
    // PortfolioValueChart moves through the days in one direction. An equal date is fine.
    if (!days.empty() && day < days.back().day)
      return NotAHistory(path, "line " + std::to_string(lines.lineNumber()) +
                                   " is dated before the line above it");
    const double quote = StoredDecimalValue(record.quote);
    // A later line of the same day replaces the quote, so the day's last one stays.
    if (!days.empty() && days.back().day == day)
      days.back().quote = quote;
    else
      days.push_back({day, quote});
  }
  // A malformed line is reported with the file's path; any other outcome, good or bad, is passed
  // on as the reader gives it.
  if (lines.malformed()) return NotAHistory(path, lines.status().message());
  return lines.status();
}

ChartData PortfolioValueChart(const std::vector<Holding>& holdings,
                              const std::vector<std::vector<DailyQuote>>& quotes,
                              const DateRange& range, int columns) {
  ChartData data;
  data.hasVolume = false;
  const std::vector<long> days = DaysIn(quotes, range);
  if (days.empty()) return data;
  const double x0 = static_cast<double>(range.from ? DayNumber(*range.from) : days.front());
  // The end is one past the last day, as each sample sits in the middle of its day: days 100 to
  // 109 span 100 to 110, with samples from 100.5 to 109.5.
  const double x1 = static_cast<double>((range.to ? DayNumber(*range.to) : days.back()) + 1);
  SeriesReducer reducer(x0, x1, columns);
  std::vector<std::size_t> next(holdings.size(), 0);
  std::vector<double> known(holdings.size());
  for (std::size_t i = 0; i < holdings.size(); ++i) known[i] = holdings[i].buyQuote;
  for (long day : days) {
    double total = 0;
    for (std::size_t i = 0; i < holdings.size(); ++i) {
      const std::vector<DailyQuote>& ticker = quotes[i];
      // next[i] only moves forward, so each ticker is read once over the whole chart. Records
      // before the range are taken in too: with records on days 5 and 9 and a chart from day 7,
      // the quote of day 5 counts until day 9.
      for (; next[i] < ticker.size() && ticker[next[i]].day <= day; ++next[i])
        known[i] = ticker[next[i]].quote;
      const Holding& h = holdings[i];
      // The day of purchase counts already.
      if (!h.bought || DayNumber(*h.bought) <= day) total += h.pieces * known[i];
    }
    ChartSample sample;
    sample.x = static_cast<double>(day) + 0.5;
    sample.value = total;
    sample.date = DateOfDay(day);
    sample.valueText = MoneyText(total);
    reducer.add(sample, 0);
  }
  reducer.finish(data);
  // A total has no volume, so whatever bars the reducer made are dropped.
  data.bars.clear();
  data.volumeHigh = 0;
  return data;
}

std::optional<CalendarDate> LastQuoteDay(const std::vector<std::vector<DailyQuote>>& quotes) {
  std::optional<long> last;
  // back() is the ticker's latest day only because its quotes are in ascending order.
  for (const std::vector<DailyQuote>& ticker : quotes)
    if (!ticker.empty() && (!last || ticker.back().day > *last)) last = ticker.back().day;
  if (!last) return std::nullopt;
  return DateOfDay(*last);
}

}  // namespace pw
