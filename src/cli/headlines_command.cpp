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
  for (const std::string& ticker : tickers) {
    if (!writing) break;
    // Skipped as the window skips them: no page can be there.
    const std::string page = TickerPagePath(context.workspace.tickerDir, ticker);
    if (ticker.empty() || page.empty()) continue;
    const HeadlineScanResult result =
        ScanHeadlinePage(context.files, page, ticker, filter, today, INT_MAX, print);
    if (result.end == HeadlineScanEnd::kUnreadable) {
      const int status = context.finishOutput(1);
      context.report(result.status.message() + "; the headlines before it were printed");
      return status;
    }
  }
  return context.finishOutput(0);
}

}  // namespace pw
