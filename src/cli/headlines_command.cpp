#include "cli/headlines_command.h"

#include <climits>
#include <optional>

#include "app/file_names.h"
#include "extract/date_filter.h"
#include "extract/headline_scan.h"
#include "records/headline_records.h"
#include "sources/stored_answers.h"

namespace pw {

namespace {

// Writes each headline as it is found: its line, or with --format its
// record. Nothing is held but the line in hand: the 1000-entry table is
// the window's, and the command has none. After the first failed write
// nothing more is written.
class HeadlinePrinter {
 public:
  HeadlinePrinter(const CommandContext& context, const LocalDateTime& today)
      : context_(context), today_(today) {
    if (!context.line.format) return;
    records_.emplace(*context.line.format, HeadlineRecordKeys());
    writing_ = context.out.write(records_->begin()).ok();
  }

  bool writing() const { return writing_; }

  // The lines that follow are ticker's.
  void startTicker(const std::string& ticker) {
    ticker_ = ticker;
    if (records_)
      source_ =
          HeadlineSource(context_.files, context_.sources, context_.workspace.tickerDir, ticker);
  }

  void print(HeadlineEntry& entry) {
    if (!writing_) return;
    if (records_) {
      writing_ = context_.out
                     .write(records_->record(HeadlineRecordValues(entry, ticker_, source_, today_)))
                     .ok();
      return;
    }
    entry.text += '\n';
    writing_ = context_.out.write(entry.text).ok();
  }

  // JSON's array is closed however the scan ended, so that what was
  // printed reads; then the output is flushed (CommandContext::finishOutput).
  int finish(int status) {
    if (records_ && writing_) writing_ = context_.out.write(records_->end()).ok();
    return context_.finishOutput(status);
  }

 private:
  const CommandContext& context_;
  const LocalDateTime today_;
  std::optional<RecordWriter> records_;
  std::string ticker_;
  std::string source_;
  bool writing_ = true;
};

}  // namespace

int RunHeadlinesCommand(const CommandContext& context) {
  std::vector<std::string> tickers;
  if (!context.chosenTickers(tickers)) return 1;
  const std::string filter =
      context.line.dayKey.empty() ? std::string(kAllHeadlinesFilter) : context.line.dayKey;
  const LocalDateTime today = context.clock.now();
  HeadlinePrinter printer(context, today);
  // With feeds the headlines come from the stored feed, not the page.
  const auto reportMissing = [&](const std::string& ticker) {
    if (context.sources.headlines.empty())
      context.reportNoPage(ticker);
    else
      context.report(ticker + ": no stored feed (pellwick get " + ticker + " fetches it)");
  };
  const auto print = [&](HeadlineEntry& entry) { printer.print(entry); };
  // A ticker asked for by name that has no page is a failure; one of the
  // list never fetched yet is left out, as the window leaves it out.
  std::vector<std::string> missing;
  std::vector<std::string> unread;
  for (const std::string& ticker : tickers) {
    if (!printer.writing()) break;
    // Skipped as the window skips them: no page can be there.
    if (ticker.empty() || TickerPagePath(context.workspace.tickerDir, ticker).empty()) continue;
    printer.startTicker(ticker);
    const FeedScanResult result =
        ScanTickerHeadlines(context.files, context.sources, context.workspace.tickerDir, ticker,
                            filter, today, INT_MAX, print);
    if (result.scan.end == HeadlineScanEnd::kNoPage && !context.line.tickers.empty())
      missing.push_back(ticker);
    if (result.scan.end == HeadlineScanEnd::kUnreadable) {
      const int status = printer.finish(1);
      for (const std::string& t : missing) reportMissing(t);
      for (const std::string& problem : unread) context.report(problem);
      context.report(result.scan.status.message() + "; the headlines before it were printed");
      return status;
    }
    // The other tickers go on; what the feed gave before its fault is printed.
    if (!result.feed.ok()) unread.push_back(result.feed.message());
  }
  const int status = printer.finish(missing.empty() && unread.empty() ? 0 : 1);
  for (const std::string& t : missing) reportMissing(t);
  for (const std::string& problem : unread) context.report(problem);
  return status;
}

}  // namespace pw
