#include "transfer/gui/quote_download_command.h"

#include <atomic>
#include <chrono>
#include <cstdint>

#include "app/gui/main_window.h"
#include "app/gui/message_dialog.h"
#include "history/history_record.h"
#include "history/history_recorder.h"
#include "transfer/gui/event_wait.h"
#include "transfer/gui/session_thread.h"
#include "transfer/gui/transfer_gate.h"
#include "transfer/gui/transfer_texts.h"

namespace pw {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::int64_t kReportIntervalMs = 50;
// The wait's tick: how soon Ctrl and a held-back report are seen.
constexpr int kTickMs = 25;

// The worker's wake: the loop shows a report at most every
// kReportIntervalMs, so a flag wakes it only when a report may be due or
// the job is done; the tick brings one that was held back. With several
// pages in flight the flags come far more often than reports are shown.
// Safe from any thread, so it keeps its own steady time: the clock seam is
// the window's, and it only spares wake-ups that the window's throttle
// would not use anyway.
class ReportWake {
 public:
  ReportWake(std::function<void()> wake, const TransferFlags& flags)
      : wake_(std::move(wake)), flags_(flags) {}

  void operator()() {
    const std::int64_t now = SteadyClock::now().time_since_epoch().count();
    const std::int64_t interval = std::chrono::duration_cast<SteadyClock::duration>(
                                      std::chrono::milliseconds(kReportIntervalMs))
                                      .count();
    if (flags_.TransferDone == 0 && now - last_.load() < interval) return;
    last_ = now;
    wake_();
  }

 private:
  std::function<void()> wake_;
  const TransferFlags& flags_;
  std::atomic<std::int64_t> last_{0};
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

QuoteDownloadCommand::QuoteDownloadCommand(CBrantorDlg& window, TransferGate& gate,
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
  CBrantorDlg& w = window_;
  AppState& state = w.state();
  const bool completeList = w.completeListChecked();
  const std::vector<int> selected = w.tickers().selectedRows();
  if (!completeList && selected.empty()) {
    w.services().messages.stop(kNoTickerSelectedText);
    return;
  }

  gate_.begin();
  const int total = fillTickerBatch(completeList, selected);
  w.ResetProgress();
  if (Status s = session_.open(sessions_); !s.ok()) {
    w.services().messages.stop(s.message());
    gate_.end();
    return;
  }
  w.ShowElapsed(ElapsedMode::kStart);
  state.flags.clear();

  EventWait events(kTickMs);
  QuoteJob job(state.flags, state.currentTicker, w.services().files);
  job.batch = state.tickerBatch;
  job.session = session_.session();
  job.quoteHost = w.settings().quoteHost;
  job.tickerDir = w.workspace().tickerDir;
  job.connections = w.settings().connections;
  ReportWake wake(events.waker(), state.flags);
  job.wake = [&wake] { wake(); };
  QuoteHistoryRecorder history(w.services().files, w.workspace().historyDir, w.services().clock,
                               kClassicSource);
  job.pageStored = [&history](const std::string& t, const std::string& p) {
    history.pageStored(t, p);
  };
  SessionThread worker(session_, [&job] { QuoteDownloadWorker(job); });

  // A press from before the job does not count.
  w.services().ctrlKey.pressedSinceLastQuery();
  const bool stopped = runPollingLoop(job, total, events);

  session_.close();
  w.ResetProgress();
  // Exit during the job: the window goes, so no result is shown.
  if (!gate_.exitRequested()) {
    state.messageText =
        state.flags.TransferCanceled != 0 ? kTransmissionCanceledText : kQuoteCompletedText;
    CMessage message(state.messageText, &w);
    message.exec();
  }
  // After a cancel the worker's calls fail on the closed session, so it
  // ends while the message is up.
  worker.join();
  if (!gate_.exitRequested()) reportOutcome(job, stopped, history.problems());

  w.setStatusText(0, "...");
  w.ShowElapsed(ElapsedMode::kIdle);
  gate_.end();
}

void QuoteDownloadCommand::reportOutcome(const QuoteJob& job, bool stopped,
                                         const std::vector<std::string>& historyProblems) {
  CBrantorDlg& w = window_;
  MessageBoxes& messages = w.services().messages;
  // Why the job ended is for the user to act on (a host name to mend, a
  // certificate file to give); a cancel of the user's own needs no reason.
  if (!stopped && !job.failed.reason.empty()) messages.stop(FailedQuotePageText(job.failed));
  if (!job.skipped.empty()) messages.stop(SkippedTickersText(job.skipped));
  if (!historyProblems.empty()) messages.stop(HistoryProblemsText(historyProblems));
  if (afterJob_) {
    std::vector<std::string> tickers;
    for (const std::string& ticker : job.batch) {
      if (ticker.empty()) break;
      tickers.push_back(ticker);
    }
    afterJob_(tickers);
  }
  if (w.state().flags.TransferCanceled == 0) w.runCommand(kIdFilterHeadlines);
}

bool QuoteDownloadCommand::runPollingLoop(QuoteJob& job, int total, EventWait& events) {
  CBrantorDlg& w = window_;
  TransferFlags& flags = w.state().flags;
  int stepped = 0;
  Clock& clock = w.services().clock;
  bool shownOnce = false;
  std::int64_t lastShown = 0;
  for (;;) {
    // Looked at first: what the worker reported before it ended is then
    // visible to the checks below, so the last page still counts.
    const bool done = flags.TransferDone != 0;
    // Painting a report costs more than fetching a page from a fast
    // server, so reports are shown at most every kReportIntervalMs; the
    // tick of the wait brings a held-back one on screen.
    const std::int64_t now = clock.milliseconds();
    if (done || !shownOnce || now - lastShown >= kReportIntervalMs) {
      bool shown = false;
      if (flags.TickerFinished.exchange(0) != 0) {
        // Every page counts; the bar moves once for all since the last
        // report.
        if (const int handled = job.tickersHandled; stepped < handled) {
          w.ShowElapsed(ElapsedMode::kElapsed);
          w.StepProgress(total, handled - stepped);
          stepped = handled;
        }
        shown = true;
      }
      if (flags.TickerStarted.exchange(0) != 0) {
        w.setStatusText(0, "Get " + w.state().currentTicker.get() + " ...");
        shown = true;
      }
      if (shown) {
        w.repaintProgress();
        shownOnce = true;
        lastShown = now;
      }
    }
    if (done) return false;
    const bool ctrl = w.services().ctrlKey.pressedSinceLastQuery();
    if (ctrl || gate_.exitRequested()) {
      flags.TransferCanceled = 1;
      session_.close();
      w.ResetProgress();
      flags.TransferDone = 1;
      return true;
    }
    events.wait();
  }
}

}  // namespace pw
