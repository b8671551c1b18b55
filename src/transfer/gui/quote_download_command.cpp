#include "transfer/gui/quote_download_command.h"

#include <cstdlib>

#include "app/gui/command_host.h"
#include "app/gui/message_dialog.h"
#include "history/history_record.h"
#include "history/history_recorder.h"
#include "sources/sources_file.h"
#include "transfer/gui/download_run.h"
#include "transfer/gui/report_throttle.h"
#include "transfer/gui/session_thread.h"
#include "transfer/gui/transfer_gate.h"
#include "transfer/gui/transfer_texts.h"

namespace pw {

namespace {

// The worker's wake: the loop shows a report at most as often as the
// throttle lets it, so a flag wakes it only when a report may be due or
// the job is done; the tick of the wait brings one that was held back.
// With several pages in flight the flags come far more often than reports
// are shown.
class ReportWake {
 public:
  ReportWake(std::function<void()> wake, const TransferFlags& flags, const Clock& clock)
      : wake_(std::move(wake)), flags_(flags), throttle_(clock) {}

  void operator()() {
    if (flags_.isRaised(TransferFlag::TransferDone) || throttle_.take()) wake_();
  }

 private:
  std::function<void()> wake_;
  const TransferFlags& flags_;
  ReportThrottle throttle_;
};

}  // namespace

std::string FailedQuotePageText(const SkippedTicker& failed) {
  return "The quote page of " + failed.ticker + " could not be fetched.\n" + failed.reason;
}

std::string SkippedTickersText(const std::vector<SkippedTicker>& skipped) {
  std::vector<std::string> lines;
  lines.reserve(skipped.size());
  for (const SkippedTicker& s : skipped) lines.push_back(s.ticker + ": " + s.reason);
  return ListedText("These quote pages were not stored:", lines);
}

QuoteDownloadCommand::QuoteDownloadCommand(CommandHost& window, TransferGate& gate,
                                           HttpSessionFactory sessions)
    : window_(window), gate_(gate), sessions_(std::move(sessions)) {}

int QuoteDownloadCommand::fillTickerBatch(bool completeList, const std::vector<int>& selected) {
  TickerBatch& batch = window_.state().tickerBatch;
  const TickerList& list = window_.tickers();
  int total = 0;
  if (completeList) {
    for (int row = 0; row < list.count() && total < kTickerBatchSize; ++row)
      batch[static_cast<std::size_t>(total++)] = list.line(row);
  } else {
    for (int row : selected) {
      if (total == kTickerBatchSize) break;
      batch[static_cast<std::size_t>(total++)] = list.line(row);
    }
  }
  for (int i = total; i < kTickerBatchSize; ++i) batch[static_cast<std::size_t>(i)].clear();
  return total;
}

void QuoteDownloadCommand::OnGetTickerPages() {
  if (gate_.busy()) return;
  CommandHost& w = window_;
  AppState& state = w.state();
  // Nothing is fetched while the sources file is wrong: the user is told
  // what to mend instead.
  const SourcesLoad sources = LoadSources(w.services().files, w.settings(), w.workspace().workDir);
  if (!sources.status.ok()) {
    w.services().messages.stop(sources.status.message() +
                               "\nNothing is fetched until the sources file is mended.");
    return;
  }
  const bool completeList = w.completeListChecked();
  const std::vector<int> selected = w.tickers().selectedRows();
  if (!completeList && selected.empty()) {
    w.services().messages.stop(kNoTickerSelectedText);
    return;
  }

  const int total = fillTickerBatch(completeList, selected);
  DownloadRun run(w, gate_, sessions_, DownloadRun::Ctrl::kCancels);
  if (!run.started()) return;

  QuoteJob job(w.services().files);
  prepareJob(job, sources.sources, run);
  ReportWake wake(run.waker(), job.flags, w.services().clock);
  job.wake = [&wake] { wake(); };
  QuoteHistoryRecorder history(w.services().files, w.workspace().historyDir, w.services().clock,
                               kClassicSource);
  job.pageStored = history.pageHook();
  job.answerStored = history.answerHook();
  SessionThread worker(run.transferSession(), [&job] { QuoteDownloadWorker(job); });

  const bool stopped = runPollingLoop(job, total, run);
  run.endTransfers();
  // Exit during the job: the window goes, so no result is shown.
  if (!run.exitRequested()) {
    state.messageText = job.flags.isRaised(TransferFlag::TransferCanceled)
                            ? kTransmissionCanceledText
                            : kQuoteCompletedText;
    CMessage message(state.messageText, w.dialogParent());
    message.exec();
  }
  // After a cancel the worker's calls fail on the closed session, so it
  // ends while the message is up.
  worker.join();
  if (!run.exitRequested()) reportOutcome(job, stopped, history.problems());
  w.setStatusText(0, "...");
}

void QuoteDownloadCommand::prepareJob(QuoteJob& job, const SourceSet& sources,
                                      const DownloadRun& run) {
  job.sources = &sources;
  job.env = [](const char* name) { return std::getenv(name); };
  job.batch = window_.state().tickerBatch;
  job.session = run.sharedSession();
  job.quoteHost = window_.settings().quoteHost;
  job.tickerDir = window_.workspace().tickerDir;
  job.connections = window_.settings().connections;
}

void QuoteDownloadCommand::reportOutcome(const QuoteJob& job, bool stopped,
                                         const std::vector<std::string>& historyProblems) {
  CommandHost& w = window_;
  MessageBoxes& messages = w.services().messages;
  // Why the job ended is for the user to act on (a host name to mend, a
  // certificate file to give); a cancel of the user's own needs no reason.
  if (!stopped && !job.failed.reason.empty()) messages.stop(FailedQuotePageText(job.failed));
  if (!job.skipped.empty()) messages.stop(SkippedTickersText(job.skipped));
  if (!job.fallbacks.empty())
    messages.information(
        ListedText("These answers came from a later entry of the sources file:", job.fallbacks));
  if (!job.unservedQuotes.empty())
    messages.stop(ListedText("These tickers gave no quote row:", job.unservedQuotes));
  if (!job.unservedHeadlines.empty())
    messages.stop(ListedText("These tickers gave no feed:", job.unservedHeadlines));
  if (!historyProblems.empty()) messages.stop(HistoryProblemsText(historyProblems));
  if (afterJob_) {
    std::vector<std::string> tickers;
    for (const std::string& ticker : job.batch) {
      if (ticker.empty()) break;
      tickers.push_back(ticker);
    }
    afterJob_(tickers);
  }
  if (!job.flags.isRaised(TransferFlag::TransferCanceled)) w.runCommand(kIdFilterHeadlines);
}

void QuoteDownloadCommand::showReport(QuoteJob& job, int total, int& stepped,
                                      ReportThrottle& throttle) {
  CommandHost& w = window_;
  TransferFlags& flags = job.flags;
  bool shown = false;
  if (flags.take(TransferFlag::TickerFinished)) {
    // Every page counts; the bar moves once for all since the last report.
    if (const int handled = flags.handled(); stepped < handled) {
      w.ShowElapsed(ElapsedMode::kElapsed);
      w.StepProgress(total, handled - stepped);
      stepped = handled;
    }
    shown = true;
  }
  if (flags.take(TransferFlag::TickerStarted)) {
    w.setStatusText(0, "Get " + flags.currentTicker() + " ...");
    shown = true;
  }
  if (!shown) return;
  w.repaintProgress();
  throttle.shown();
}

bool QuoteDownloadCommand::runPollingLoop(QuoteJob& job, int total, DownloadRun& run) {
  TransferFlags& flags = job.flags;
  ReportThrottle throttle(window_.services().clock);
  int stepped = 0;
  for (;;) {
    // Looked at first: what the worker reported before it ended is then
    // visible to the checks below, so the last page still counts.
    const bool done = flags.isRaised(TransferFlag::TransferDone);
    if (done || throttle.due()) showReport(job, total, stepped, throttle);
    if (done) {
      // The time the job took, also where its last page was reported
      // before it ended.
      if (stepped > 0) window_.ShowElapsed(ElapsedMode::kElapsed);
      return false;
    }
    if (run.stopRequested()) {
      flags.raise(TransferFlag::TransferCanceled);
      run.endTransfers();
      flags.raise(TransferFlag::TransferDone);
      return true;
    }
    run.wait();
  }
}

}  // namespace pw
