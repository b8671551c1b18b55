#include "cli/headlines_command.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <thread>

#include "alerts/alert_notifications.h"
#include "alerts/seen_headlines.h"
#include "app/workspace.h"
#include "cli/ordered_scans.h"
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
    // For "news get": the address after a tab, which no headline holds.
    if (context_.line.urls) entry.text += '\t' + entry.url;
    entry.text += '\n';
    writing_ = context_.out.write(entry.text).ok();
  }

  // Lines alone, nothing besides the text: then printParts may take the
  // place of print.
  bool plain() const { return !records_ && !context_.line.urls; }

  // The line of an entry, put together where the output buffers it.
  void printParts(const HeadlineParts& parts) {
    if (!writing_) return;
    const std::size_t size = HeadlineTextSize(ticker_, parts) + 1;
    if (char* at = context_.out.room(size)) {
      *PutHeadlineText(at, ticker_, parts) = '\n';
      return;
    }
    std::string line(size, '\n');
    PutHeadlineText(line.data(), ticker_, parts);
    writing_ = context_.out.write(line).ok();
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

// What a run printed, for --new.
struct NewHeadlines {
  SeenHeadlines seen;
  std::vector<std::string> first;  // the first texts, for the notification
};

// After the output has gone out whole: only a printed headline is
// remembered, so a run cut short prints it again rather than never.
int RememberPrinted(const CommandContext& context, NewHeadlines& printed, int status) {
  if (printed.seen.marked() == 0) return status;
  const std::string path = WorkPath(context.workspace, kSeenHeadlinesFile);
  if (Status s = printed.seen.save(context.files, path); !s.ok()) {
    context.report(s.message() + "; the headlines printed now will be printed again");
    status = 1;
  }
  if (context.line.settings.notify) {
    const Notification n = NewHeadlinesNotification(printed.first, printed.seen.marked());
    if (Status s = context.notifier.notify(n); !s.ok()) context.report(NotificationNotSentText(s));
  }
  return status;
}

// What earlier runs printed; false, after saying so, when it cannot be
// known: then nothing may be printed as new.
bool LoadSeen(const CommandContext& context, NewHeadlines& printed) {
  const std::string path = WorkPath(context.workspace, kSeenHeadlinesFile);
  const Status s = printed.seen.load(context.files, path);
  if (!s.ok())
    context.report(s.message() + "; nothing was printed, and " + kSeenHeadlinesFile +
                   " is left as it is");
  return s.ok();
}

// What the scan of the chosen tickers met besides their headlines.
struct ScanProblems {
  std::vector<std::string> missing;  // asked for by name, nothing stored
  std::vector<std::string> unread;   // feeds that do not parse; the others went on
  Status unreadable;                 // the page or feed that ended the scan
};

// One ticker's outcome, in the tickers' order; false when the scan ends.
bool Note(const CommandContext& context, const std::string& ticker, FeedScanResult& result,
          ScanProblems& problems) {
  // One of the list never fetched yet is left out, as the window leaves it out.
  if (result.scan.end == HeadlineScanEnd::kNoPage && !context.line.tickers.empty())
    problems.missing.push_back(ticker);
  if (result.scan.end == HeadlineScanEnd::kUnreadable) {
    problems.unreadable = std::move(result.scan.status);
    return false;
  }
  if (!result.feed.ok()) problems.unread.push_back(result.feed.message());
  return true;
}

// What one ticker's scan holds for its turn; a feed of more headlines is
// scanned again, as a stream, when its turn comes.
constexpr std::size_t kHeldBytes = 256 * 1024;

// Stored feeds are parsed on several threads at once, since parsing
// costs far more than reading; their lines still go out in the tickers'
// order. Classic pages are scanned one after the other: reading them is
// most of their cost.
unsigned ScanThreads(const CommandContext& context) {
  if (context.sources.headlines.empty()) return 1;
  return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

// The lines of ticker's classic page, each put straight into the output
// instead of into strings first.
FeedScanResult PrintClassicLines(const CommandContext& context, const std::string& ticker,
                                 std::string_view filter, const LocalDateTime& today,
                                 HeadlinePrinter& printer) {
  return ScanClassicHeadlineParts(context.files, context.workspace.tickerDir, ticker, filter, today,
                                  INT_MAX,
                                  [&](const HeadlineParts& parts) { printer.printParts(parts); });
}

// linesAlone: each line is only printed (not remembered for --new), so
// that a classic page's lines may go straight to the output.
ScanProblems ScanTickers(const CommandContext& context, const std::vector<std::string>& tickers,
                         const LocalDateTime& today, HeadlinePrinter& printer,
                         const HeadlineSink& print, bool linesAlone) {
  const std::string filter =
      context.line.dayKey.empty() ? std::string(kAllHeadlinesFilter) : context.line.dayKey;
  ScanProblems problems;
  // Skipped as the window skips them: no page can be there (asked folderless: no allocation).
  auto skipped = [&](const std::string& ticker) {
    return ticker.empty() || TickerFilePath({}, ticker, kPageSuffix).empty();
  };
  auto scanInto = [&](const std::string& ticker, const HeadlineSink& sink) {
    return ScanTickerHeadlines(context.files, context.sources, context.workspace.tickerDir, ticker,
                               filter, today, INT_MAX, sink);
  };
  auto scan = [&](std::size_t i) {
    TickerScan one;
    if (skipped(tickers[i])) return one;
    std::size_t held = 0;
    one.result = scanInto(tickers[i], [&](HeadlineEntry& entry) {
      held += entry.text.size() + entry.url.size();
      one.overflow = one.overflow || held > kHeldBytes;
      if (!one.overflow) one.entries.push_back(std::move(entry));
    });
    return one;
  };
  auto take = [&](std::size_t i, TickerScan& one) {
    const std::string& ticker = tickers[i];
    if (skipped(ticker)) return printer.writing();
    printer.startTicker(ticker);
    if (one.overflow) {
      one.result = scanInto(ticker, print);
    } else {
      for (HeadlineEntry& entry : one.entries) print(entry);
    }
    return Note(context, ticker, one.result, problems) && printer.writing();
  };
  if (!printer.writing()) return problems;
  if (const unsigned threads = ScanThreads(context); threads > 1) {
    RunOrderedScans(tickers.size(), threads, 32, scan, take);
    return problems;
  }
  // One after the other, each line printed as the scan finds it: nothing is held.
  for (const std::string& ticker : tickers) {
    if (skipped(ticker)) continue;
    printer.startTicker(ticker);
    FeedScanResult result = linesAlone && context.sources.headlines.empty()
                                ? PrintClassicLines(context, ticker, filter, today, printer)
                                : scanInto(ticker, print);
    if (!Note(context, ticker, result, problems) || !printer.writing()) break;
  }
  return problems;
}

}  // namespace

int RunHeadlinesCommand(const CommandContext& context) {
  std::vector<std::string> tickers;
  if (!context.chosenTickers(tickers)) return 1;
  NewHeadlines printed;
  const bool newOnly = context.line.newOnly;
  if (newOnly && !LoadSeen(context, printed)) return 1;
  const LocalDateTime today = context.clock.now();
  HeadlinePrinter printer(context, today);
  auto print = [&](HeadlineEntry& entry) {
    if (!printer.writing() || (newOnly && !printed.seen.markNew(HeadlineKey(entry)))) return;
    if (newOnly && printed.first.size() < kNotifiedLines) printed.first.push_back(entry.text);
    printer.print(entry);
  };
  const ScanProblems problems =
      ScanTickers(context, tickers, today, printer, print, !newOnly && printer.plain());
  const bool whole =
      problems.missing.empty() && problems.unread.empty() && problems.unreadable.ok();
  int status = printer.finish(whole ? 0 : 1);
  // Flushed already; this only asks whether every line went out.
  const bool delivered = context.out.flush().ok();
  for (const std::string& t : problems.missing) {
    // With feeds the headlines come from the stored feed, not the page.
    if (context.sources.headlines.empty())
      context.reportNoPage(t);
    else
      context.report(t + ": no stored feed (pellwick get " + t + " fetches it)");
  }
  for (const std::string& problem : problems.unread) context.report(problem);
  if (!problems.unreadable.ok())
    context.report(problems.unreadable.message() + "; the headlines before it were printed");
  if (newOnly && delivered) status = RememberPrinted(context, printed, status);
  return status;
}

}  // namespace pw
