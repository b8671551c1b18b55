#include "cli/headlines_command.h"

#include <climits>

#include "app/file_names.h"
#include "extract/date_filter.h"
#include "extract/headline_scan.h"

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
  auto print = [&](HeadlineEntry& entry) {
    if (!writing) return;
    entry.text += '\n';
    writing = context.out.write(entry.text).ok();
  };
  // A ticker asked for by name that has no page is a failure; one of the
  // list never fetched yet is left out, as the window leaves it out.
  std::vector<std::string> missing;
  for (const std::string& ticker : tickers) {
    if (!writing) break;
    // Skipped as the window skips them: no page can be there.
    const std::string page = TickerPagePath(context.workspace.tickerDir, ticker);
    if (ticker.empty() || page.empty()) continue;
    const HeadlineScanResult result =
        ScanHeadlinePage(context.files, page, ticker, filter, today, INT_MAX, print);
    if (result.end == HeadlineScanEnd::kNoPage && !context.line.tickers.empty())
      missing.push_back(ticker);
    if (result.end == HeadlineScanEnd::kUnreadable) {
      const int status = context.finishOutput(1);
      for (const std::string& t : missing) context.reportNoPage(t);
      context.report(result.status.message() + "; the headlines before it were printed");
      return status;
    }
  }
  const int status = context.finishOutput(missing.empty() ? 0 : 1);
  for (const std::string& t : missing) context.reportNoPage(t);
  return status;
}

}  // namespace pw
