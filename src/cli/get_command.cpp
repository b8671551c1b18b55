#include "cli/get_command.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/workspace.h"
#include "cli/command_session.h"
#include "history/history_record.h"
#include "history/history_recorder.h"
#include "platform/ascii.h"
#include "platform/atomic_file_writer.h"
#include "platform/interrupts.h"
#include "transfer/quote_download_worker.h"

namespace pw {

namespace {

// How often the progress line may be rewritten.
constexpr std::int64_t kProgressIntervalMs = 50;

// One line on a terminal, rewritten in place; nothing anywhere else.
class ProgressLine {
 public:
  ProgressLine(const CommandContext& context, std::size_t total)
      : context_(context), total_(total), startMs_(context.clock.milliseconds()) {}

  void show(const std::string& ticker, std::size_t done) {
    const std::int64_t now = context_.clock.milliseconds();
    if (!context_.errIsTerminal || ticker.empty()) return;
    if (shown_ && now - lastMs_ < kProgressIntervalMs) return;
    lastMs_ = now;
    put("Get " + ticker + " ...  " + std::to_string(done) + "/" + std::to_string(total_) + "  " +
        Seconds(now));
  }

  // The last line, kept on the terminal.
  void end(bool completed, std::size_t stored) {
    if (!context_.errIsTerminal) return;
    put(std::string(completed ? "Transmission completed: " : "Transmission canceled: ") +
        std::to_string(stored) + " of " + std::to_string(total_) + " pages in " +
        Seconds(context_.clock.milliseconds()));
    context_.err.write("\n");
    context_.err.flush();
  }

 private:
  std::string Seconds(std::int64_t now) const {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%3.1f sec.", static_cast<double>(now - startMs_) * 0.001);
    return buffer;
  }

  void put(std::string text) {
    const std::size_t length = text.size();
    // Blanks over what is left of a longer line before.
    if (length < shownLength_) text.append(shownLength_ - length, ' ');
    context_.err.write("\r" + text);
    context_.err.flush();
    shownLength_ = length;
    shown_ = true;
  }

  const CommandContext& context_;
  std::size_t total_;
  std::int64_t startMs_;
  std::int64_t lastMs_ = 0;
  std::size_t shownLength_ = 0;
  bool shown_ = false;
};

// Makes and drops a page file before any request, so that a ticker folder
// that cannot take pages is named once instead of once for every ticker.
Status ProbeTickerDir(FileSystem& files, const std::string& tickerDir,
                      const std::vector<std::string>& tickers) {
  for (const std::string& ticker : tickers) {
    const std::string path = TickerFilePath(tickerDir, TrimTrailingSpace(ticker), kPageSuffix);
    if (path.empty()) continue;
    AtomicFileWriter probe;
    Status s = probe.open(files, path, AtomicFileWriter::Links::kReplace);
    probe.abort();
    return s;
  }
  return Status::Ok();
}

struct GetOutcome {
  std::size_t handled = 0;  // stored or skipped
  std::vector<SkippedTicker> skipped;
  // Answers taken from a later entry of the sources file than the first,
  // and kinds of answers no entry served, how many of those.
  std::vector<std::string> reports;
  std::size_t unserved = 0;
  bool canceled = false;  // a failed transfer or a signal ended the job
  SkippedTicker failed;   // the failed transfer, when not a signal's
};

// Runs the job on tickers from first on, at most one batch; false when it
// was canceled.
bool RunBatch(const CommandContext& context, const std::vector<std::string>& tickers,
              std::size_t& first, TransferSession& session, InterruptWatch& interrupts,
              ProgressLine& progress, QuoteHistoryRecorder& history, GetOutcome& outcome) {
  QuoteJob job(context.files);
  TransferFlags& flags = job.flags;
  for (std::size_t i = 0; i < job.batch.size() && first < tickers.size(); ++i)
    job.batch[i] = tickers[first++];
  job.session = session.session();
  job.quoteHost = context.line.settings.quoteHost;
  job.tickerDir = context.workspace.tickerDir;
  job.connections = context.line.settings.connections;
  job.sources = &context.sources;
  job.env = [](const char* name) { return std::getenv(name); };
  job.wake = [&interrupts] { interrupts.wake(); };
  job.pageStored = history.pageHook();
  job.answerStored = history.answerHook();
  {
    std::jthread worker(QuoteDownloadWorker, std::ref(job));
    bool closed = false;
    while (!flags.isRaised(TransferFlag::TransferDone)) {
      if (interrupts.caught() != 0 && !closed) {
        // Fails the worker's transfer in flight; its page stays as it was.
        session.close();
        closed = true;
      }
      progress.show(flags.currentTicker(),
                    outcome.handled + static_cast<std::size_t>(flags.handled()));
      interrupts.wait();
    }
  }
  outcome.handled += static_cast<std::size_t>(flags.handled());
  outcome.skipped.insert(outcome.skipped.end(), job.skipped.begin(), job.skipped.end());
  for (const auto* lines : {&job.fallbacks, &job.unservedQuotes, &job.unservedHeadlines})
    outcome.reports.insert(outcome.reports.end(), lines->begin(), lines->end());
  outcome.unserved += job.unservedQuotes.size() + job.unservedHeadlines.size();
  if (!flags.isRaised(TransferFlag::TransferCanceled)) return true;
  outcome.canceled = true;
  if (interrupts.caught() == 0) outcome.failed = job.failed;
  return false;
}

void ReportOutcome(const CommandContext& context, std::size_t total, const GetOutcome& outcome,
                   bool interrupted) {
  for (const std::string& line : outcome.reports) context.report(line);
  for (const SkippedTicker& s : outcome.skipped) context.report(s.ticker + ": " + s.reason);
  const std::size_t stored = outcome.handled - outcome.skipped.size();
  if (interrupted) {
    context.report("interrupted: " + std::to_string(stored) + " of " + std::to_string(total) +
                   " pages stored; the pages in flight keep their previous versions");
  } else if (outcome.canceled) {
    context.report(outcome.failed.ticker + ": " + outcome.failed.reason);
    const std::size_t after = total - outcome.handled - 1;
    context.report("transmission canceled: " + std::to_string(after) +
                   (after == 1 ? " ticker" : " tickers") + " after it not fetched");
  }
}

}  // namespace

int RunGetCommand(const CommandContext& context) {
  std::vector<std::string> tickers;
  if (!context.chosenTickers(tickers)) return 1;
  if (tickers.empty()) {
    context.report("no tickers to get: none given, and t_list.txt holds none");
    return 0;
  }
  const std::string& tickerDir = context.workspace.tickerDir;
  Status ready = context.files.createDirectory(tickerDir);
  if (ready.ok()) ready = ProbeTickerDir(context.files, tickerDir, tickers);
  if (!ready.ok()) {
    context.report(ready.message() + "; nothing was fetched");
    return 1;
  }

  // A reader of standard error that goes away must not end the job
  // between two pages.
  IgnoreBrokenPipes();
  InterruptWatch interrupts;
  TransferSession session;
  if (!OpenCommandSession(context, session)) return 1;
  ProgressLine progress(context, tickers.size());
  QuoteHistoryRecorder history(context.files, context.workspace.historyDir, context.clock,
                               kClassicSource);
  GetOutcome outcome;
  std::size_t next = 0;
  while (next < tickers.size() && interrupts.caught() == 0 &&
         RunBatch(context, tickers, next, session, interrupts, progress, history, outcome)) {
  }
  session.close();
  const bool interrupted = interrupts.caught() != 0;
  progress.end(!outcome.canceled && !interrupted, outcome.handled - outcome.skipped.size());
  ReportOutcome(context, tickers.size(), outcome, interrupted);
  const std::vector<std::string> unrecorded = history.problems();
  for (const std::string& p : unrecorded) context.report("price history: " + p);
  if (interrupted) {
    interrupts.endByCaughtSignal();
    return 128 + interrupts.caught();
  }
  return outcome.skipped.empty() && outcome.unserved == 0 && !outcome.canceled && unrecorded.empty()
             ? 0
             : 1;
}

}  // namespace pw
