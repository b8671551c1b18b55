#include "cli/headlines_command.h"

#include <climits>

#include "app/workspace.h"
#include "extract/date_filter.h"
#include "extract/headline_scan.h"
#include "sources/stored_answers.h"

namespace pw {

int RunHeadlinesCommand(const CommandContext& context) {
  std::vector<std::string> tickers;
  if (!context.chosenTickers(tickers)) return 1;
  const std::string filter =
      context.line.dayKey.empty() ? std::string(kAllHeadlinesFilter) : context.line.dayKey;
  const LocalDateTime today = context.clock.now();
  bool writing = true;
  // Nothing is held but the line in hand: the 1000-entry table is the
  // window's, and the command has none.
  // With feeds the headlines come from the stored feed, not the page.
  const auto reportMissing = [&](const std::string& ticker) {
    if (context.sources.headlines.empty())
      context.reportNoPage(ticker);
    else
      context.report(ticker + ": no stored feed (pellwick get " + ticker + " fetches it)");
  };
  auto print = [&](HeadlineEntry& entry) {
    if (!writing) return;
    entry.text += '\n';
    writing = context.out.write(entry.text).ok();
  };
  // A ticker asked for by name that has no page is a failure; one of the
  // list never fetched yet is left out, as the window leaves it out.
  std::vector<std::string> missing;
  std::vector<std::string> unread;
  for (const std::string& ticker : tickers) {
    if (!writing) break;
    // Skipped as the window skips them: no page can be there.
    if (ticker.empty() || context.workspace.tickerPage(ticker).empty()) continue;
    const FeedScanResult result = ScanTickerHeadlines(context.files, context.sources,
                                                      context.workspace.tickerDir, ticker, filter,
                                                      today, INT_MAX, print);
    if (result.scan.end == HeadlineScanEnd::kNoPage && !context.line.tickers.empty())
      missing.push_back(ticker);
    if (result.scan.end == HeadlineScanEnd::kUnreadable) {
      const int status = context.finishOutput(1);
      for (const std::string& t : missing) reportMissing(t);
      for (const std::string& problem : unread) context.report(problem);
      context.report(result.scan.status.message() + "; the headlines before it were printed");
      return status;
    }
    // The other tickers go on; what the feed gave before its fault is printed.
    if (!result.feed.ok()) unread.push_back(result.feed.message());
  }
  const int status = context.finishOutput(missing.empty() && unread.empty() ? 0 : 1);
  for (const std::string& t : missing) reportMissing(t);
  for (const std::string& problem : unread) context.report(problem);
  return status;
}

}  // namespace pw
