#include "cli/headlines_command.h"

#include <climits>
#include <optional>

#include "app/file_names.h"
#include "extract/date_filter.h"
#include "extract/headline_scan.h"
#include "records/headline_records.h"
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
  std::optional<RecordWriter> records;
  if (context.line.format) {
    records.emplace(*context.line.format, HeadlineRecordKeys());
    writing = context.out.write(records->begin()).ok();
  }
  // The ticker being scanned and where its lines come from.
  std::string_view current;
  std::string source;
  auto print = [&](HeadlineEntry& entry) {
    if (!writing) return;
    if (records) {
      writing =
          context.out.write(records->record(HeadlineRecordValues(entry, current, source, today)))
              .ok();
      return;
    }
    entry.text += '\n';
    writing = context.out.write(entry.text).ok();
  };
  // JSON's array is closed however the scan ends, so that what was
  // printed reads.
  const auto finish = [&](int status) {
    if (records && writing) context.out.write(records->end());
    return context.finishOutput(status);
  };
  // A ticker asked for by name that has no page is a failure; one of the
  // list never fetched yet is left out, as the window leaves it out.
  std::vector<std::string> missing;
  std::vector<std::string> unread;
  for (const std::string& ticker : tickers) {
    if (!writing) break;
    // Skipped as the window skips them: no page can be there.
    if (ticker.empty() || TickerPagePath(context.workspace.tickerDir, ticker).empty()) continue;
    current = ticker;
    if (records)
      source = HeadlineSource(context.files, context.sources, context.workspace.tickerDir, ticker);
    const FeedScanResult result =
        ScanTickerHeadlines(context.files, context.sources, context.workspace.tickerDir, ticker,
                            filter, today, INT_MAX, print);
    if (result.scan.end == HeadlineScanEnd::kNoPage && !context.line.tickers.empty())
      missing.push_back(ticker);
    if (result.scan.end == HeadlineScanEnd::kUnreadable) {
      const int status = finish(1);
      for (const std::string& t : missing) reportMissing(t);
      for (const std::string& problem : unread) context.report(problem);
      context.report(result.scan.status.message() + "; the headlines before it were printed");
      return status;
    }
    // The other tickers go on; what the feed gave before its fault is printed.
    if (!result.feed.ok()) unread.push_back(result.feed.message());
  }
  const int status = finish(missing.empty() && unread.empty() ? 0 : 1);
  for (const std::string& t : missing) reportMissing(t);
  for (const std::string& problem : unread) context.report(problem);
  return status;
}

}  // namespace pw
