// A portfolio's total value over time, from the price histories of its
// tickers: on every day one of them has a record, the sum of pieces times
// quote over the holdings bought by then, each at its last known quote.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "history/calendar_date.h"
#include "history/chart_data.h"
#include "platform/file_system.h"

namespace pw {

struct Holding {
  std::string ticker;
  double pieces = 0;
  std::optional<CalendarDate> bought;  // nothing: held on every day
  // Its quote until its ticker's first record.
  double buyQuote = 0;
};

struct DailyQuote {
  long day = 0;  // DayNumber
  double quote = 0;
};

// The last quote of each day of the history file at path, in day order;
// none, and ok, when there is no such file.
Status LoadDailyQuotes(FileSystem& files, const std::string& path, std::vector<DailyQuote>& days);

// The chart of the total over range (days with records only), quotes[i]
// being the daily quotes of holdings[i]'s ticker. records is 0 when no day
// lies in range. REQUIRES: quotes.size() == holdings.size().
ChartData PortfolioValueChart(const std::vector<Holding>& holdings,
                              const std::vector<std::vector<DailyQuote>>& quotes,
                              const DateRange& range, int columns);

// The last day with a record among quotes; nothing when none has one.
std::optional<CalendarDate> LastQuoteDay(const std::vector<std::vector<DailyQuote>>& quotes);

}  // namespace pw
