#include "transfer/quote_download_worker.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "app/file_names.h"
#include "app/settings.h"
#include "platform/ascii.h"
#include "platform/atomic_file_writer.h"
#include "transfer/page_download.h"

namespace pw {

namespace {

void Raise(QuoteJob& job, std::atomic<int>& flag) {
  flag = 1;
  if (job.wake) job.wake();
}

// What the fetchers of one job share: the next batch entry to take up, the
// pages in flight (so that CurrentTicker names one of them), the end of the
// job, and why entries were skipped. fetchAll() may run on several threads
// at once.
class JobRun {
 public:
  explicit JobRun(QuoteJob& job) : job_(job), server_(SplitHostSetting(job.quoteHost)) {
    while (pages_ < kTickerBatchSize && !job.batch[static_cast<std::size_t>(pages_)].empty())
      ++pages_;
  }

  int pages() const { return pages_; }

  // Takes up entries in batch order until none is left or the job ended.
  void fetchAll() {
    while (!ended_) {
      const int i = next_++;
      if (i >= pages_) return;
      const std::string ticker(TrimTrailingSpace(job_.batch[static_cast<std::size_t>(i)]));
      started(i, ticker);
      const std::string path = TickerPagePath(job_.tickerDir, ticker);
      if (path.empty()) {
        // No request: the answer could not be stored under this name.
        skip(i, ticker, "The ticker cannot be a file name.");
      } else {
        try {
          fetchPage(i, ticker, path);
        } catch (const HttpTlsError& e) {
          fail(i, {ticker, e.what()},
               "The quote page of " + ticker + " could not be fetched.\n" + e.what());
          return;
        } catch (const HttpError& e) {
          // The window shows only the canceled result; a command line
          // names the reason.
          fail(i, {ticker, e.what()}, {});
          return;
        }
      }
      ++job_.tickersHandled;
      finished(i);
      Raise(job_, job_.flags.TickerFinished);
    }
  }

  // REQUIRES: every fetchAll() has returned.
  std::vector<SkippedTicker> skipped() const {
    std::vector<SkippedTicker> list;
    for (const std::optional<SkippedTicker>& s : skipped_)
      if (s) list.push_back(*s);
    return list;
  }

 private:
  // Throws HttpError for every network failure; a file failure skips.
  void fetchPage(int i, const std::string& ticker, const std::string& path) {
    UrlParts url = server_;
    url.objectPath = QuoteRequestPath(ticker);
    std::unique_ptr<HttpRequest> request =
        SendPageRequest(*job_.session, url, HttpVersion::kHttp10);

    // The old page stays until the new body is complete: a cancel or a
    // broken connection leaves the previous version in place.
    AtomicFileWriter file;
    Status s = file.open(job_.files, path);
    char buffer[kQuoteBufferSize];
    while (s.ok()) {
      std::size_t n = request->read(buffer, sizeof buffer);
      if (n == 0) break;
      s = file.write(std::string_view(buffer, n));
    }
    // A quote page is fetched again by every job: atomic, not durable.
    if (s.ok()) s = file.commit(AtomicFileWriter::Sync::kNone);
    if (!s.ok()) skip(i, ticker, s.message());
  }

  // Each entry is written by the one fetcher that took it up.
  void skip(int i, const std::string& ticker, std::string reason) {
    skipped_[static_cast<std::size_t>(i)] = SkippedTicker{ticker, std::move(reason)};
  }

  void started(int i, const std::string& ticker) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      inFlight_.emplace_back(i, ticker);
      shown_ = i;
      job_.currentTicker.set(ticker);
    }
    Raise(job_, job_.flags.TickerStarted);
  }

  // The status moves on to another page in flight when it named this one.
  void finished(int i) {
    bool moved = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      std::erase_if(inFlight_, [i](const auto& page) { return page.first == i; });
      if (shown_ == i && !inFlight_.empty()) {
        shown_ = inFlight_.front().first;
        job_.currentTicker.set(inFlight_.front().second);
        moved = true;
      }
    }
    if (moved) Raise(job_, job_.flags.TickerStarted);
  }

  // The first failure ends the job: closing the session ends the other
  // transfers in flight at once, and no entry is taken up after it.
  void fail(int i, SkippedTicker failed, std::string secureFailure) {
    finished(i);
    if (ended_.exchange(true)) return;
    job_.failed = std::move(failed);
    job_.secureFailure = std::move(secureFailure);
    job_.flags.TransferCanceled = 1;
    job_.session->close();
  }

  QuoteJob& job_;
  const UrlParts server_;  // the quote host, without a path
  int pages_ = 0;          // batch entries before the first empty one
  std::atomic<int> next_{0};
  std::atomic<bool> ended_{false};
  std::mutex mutex_;
  std::vector<std::pair<int, std::string>> inFlight_;  // guarded by mutex_
  int shown_ = -1;  // the entry CurrentTicker names; guarded by mutex_
  std::array<std::optional<SkippedTicker>, kTickerBatchSize> skipped_;
};

}  // namespace

std::string QuoteRequestPath(std::string_view ticker) {
  return "/q?s=" + EncodeTickerForPath(ticker) + "&d=v1";
}

void QuoteDownloadWorker(QuoteJob& job) {
  JobRun run(job);
  const int fetchers = std::min(std::clamp(job.connections, 1, kMaxConnections), run.pages());
  std::vector<std::thread> helpers;
  for (int k = 1; k < fetchers; ++k) {
    try {
      helpers.emplace_back(&JobRun::fetchAll, &run);
    } catch (const std::system_error&) {
      break;  // fewer fetchers: the job still runs, only slower
    }
  }
  run.fetchAll();
  for (std::thread& helper : helpers) helper.join();
  job.skipped = run.skipped();
  Raise(job, job.flags.TransferDone);
}

}  // namespace pw
