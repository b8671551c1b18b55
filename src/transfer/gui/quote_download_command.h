// "Get ..." (command 1001): OnGetTickerPages fills the TickerBatch, starts
// QuoteDownloadWorker on a thread of its own and stays in a loop that
// keeps the window alive, shows progress and status, and cancels on Ctrl.
// User-interface thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "transfer/quote_download_worker.h"
#include "transfer/transfer_session.h"

namespace pw {

class CommandHost;
class DownloadRun;
class ReportThrottle;
class TransferGate;

class QuoteDownloadCommand {
 public:
  // window and gate must outlive the command.
  QuoteDownloadCommand(CommandHost& window, TransferGate& gate, HttpSessionFactory sessions);

  // Returns once the worker has ended; a cancel ends it at once because
  // closing the session fails its network calls.
  void OnGetTickerPages();

  // Called after every job the window outlives, before the headline
  // filter, with the job's tickers as the Tickerlist holds them.
  using JobEnd = std::function<void(const std::vector<std::string>& tickers)>;
  void setAfterJob(JobEnd afterJob) { afterJob_ = std::move(afterJob); }

 private:
  // The job of the TickerBatch, from sources, on run's session.
  void prepareJob(QuoteJob& job, const SourceSet& sources, const DownloadRun& run);
  // The chosen tickers into the TickerBatch; returns how many.
  int fillTickerBatch(bool completeList, const std::vector<int>& selected);
  // True when Ctrl or Exit stopped the job, false when the worker ended it.
  bool runPollingLoop(QuoteJob& job, int total, DownloadRun& run);
  // What the worker reported since the last report: the progress of the
  // pages done, the ticker it is on.
  void showReport(QuoteJob& job, int total, int& stepped, ReportThrottle& throttle);
  // The stop messages after the result, and the headline filter after a
  // completed job.
  void reportOutcome(const QuoteJob& job, bool stopped,
                     const std::vector<std::string>& historyProblems);

  CommandHost& window_;
  TransferGate& gate_;
  HttpSessionFactory sessions_;
  JobEnd afterJob_;
};

// The stop message for the transfer that ended the job: its ticker and why.
std::string FailedQuotePageText(const SkippedTicker& failed);

// The stop message for the tickers whose pages were not stored.
std::string SkippedTickersText(const std::vector<SkippedTicker>& skipped);

}  // namespace pw
