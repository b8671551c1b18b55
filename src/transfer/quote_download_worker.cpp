#include "transfer/quote_download_worker.h"

#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <optional>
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

// One job on the worker thread: the next batch entry to take up, the pages
// in flight (so that CurrentTicker names one of them), the end of the job,
// and why entries were skipped.
class JobRun {
 public:
  explicit JobRun(QuoteJob& job) : job_(job), server_(SplitHostSetting(job.quoteHost)) {
    while (pages_ < kTickerBatchSize && !job.batch[static_cast<std::size_t>(pages_)].empty())
      ++pages_;
  }

  // Takes up entries in batch order, one after the other, until none is
  // left or the job ended.
  void fetchAll() {
    while (!ended_ && next_ < pages_) {
      const int i = next_++;
      const std::string ticker = takeUp(i);
      const std::string path = pagePath(i, ticker);
      if (!path.empty()) {
        try {
          fetchPage(i, ticker, path);
        } catch (const HttpError&) {
          fail(i, ticker, std::current_exception());
          return;
        }
      }
      handled(i);
    }
  }

  // Takes up entries in batch order, up to connections of them in flight
  // at once on one request group, until none is left or the job ended.
  void fetchGrouped(int connections) {
    std::map<int, InFlight> pages;
    if (!startPages(connections, pages)) return;
    while (!pages.empty()) {
      std::optional<HttpRequestGroup::Event> event;
      try {
        event = group_->next();
      } catch (const HttpError&) {
        // The session was closed: every page in flight ends with it.
        fail(pages.begin()->first, pages.begin()->second.ticker, std::current_exception());
        return;
      }
      if (!event) return;
      const int i = event->id;
      InFlight& page = pages.at(i);
      if (event->kind == HttpRequestGroup::Event::Kind::kEnd && event->failure) {
        fail(i, page.ticker, event->failure);
        return;
      }
      // The old page stays until the new body is complete, as one by one.
      Status s;
      bool over = event->kind == HttpRequestGroup::Event::Kind::kEnd;
      switch (event->kind) {
        case HttpRequestGroup::Event::Kind::kResponse:
          s = page.file.open(job_.files, page.path, AtomicFileWriter::Links::kReplace);
          break;
        case HttpRequestGroup::Event::Kind::kBody: s = page.file.write(event->bytes); break;
        case HttpRequestGroup::Event::Kind::kEnd:
          s = page.file.commit(AtomicFileWriter::Sync::kNone);
          if (s.ok()) stored(page.ticker, page.path);
          break;
      }
      if (!s.ok()) {
        if (!over) group_->drop(i);
        skip(i, page.ticker, s.message());
        over = true;
      }
      if (over) {
        pages.erase(i);
        handled(i);
        if (!startPages(connections, pages)) return;
      }
    }
  }

  // REQUIRES: the fetching has returned.
  std::vector<SkippedTicker> skipped() const {
    std::vector<SkippedTicker> list;
    for (const std::optional<SkippedTicker>& s : skipped_)
      if (s) list.push_back(*s);
    return list;
  }

 private:
  // A page of fetchGrouped() between its request and its end.
  struct InFlight {
    std::string ticker;
    std::string path;
    AtomicFileWriter file;
  };

  // Starts entries until connections are in flight or none is left; false
  // when the job ended on one.
  bool startPages(int connections, std::map<int, InFlight>& pages) {
    while (!ended_ && next_ < pages_ && static_cast<int>(pages.size()) < connections) {
      const int i = next_++;
      const std::string ticker = takeUp(i);
      std::string path = pagePath(i, ticker);
      if (path.empty()) {
        handled(i);
        continue;
      }
      try {
        if (!group_) group_ = job_.session->openGroup();
        const std::string objectPath = QuoteRequestPath(ticker);
        group_->start(i, server_.scheme, server_.serverName, objectPath, HttpVersion::kHttp10,
                      BuildRequestHeaders(server_.serverName, server_.scheme));
      } catch (const HttpError&) {
        fail(i, ticker, std::current_exception());
        return false;
      }
      pages.emplace(i, InFlight{ticker, std::move(path), {}});
    }
    return !ended_;
  }

  // CurrentTicker and TickerStarted for entry i; its ticker.
  std::string takeUp(int i) {
    std::string ticker(TrimTrailingSpace(job_.batch[static_cast<std::size_t>(i)]));
    inFlight_.emplace_back(i, ticker);
    shown_ = i;
    job_.currentTicker.set(ticker);
    Raise(job_, job_.flags.TickerStarted);
    return ticker;
  }

  // The page file of entry i; empty, with the entry skipped, when its
  // ticker cannot name one: no request, since the answer could not be
  // stored under that name.
  std::string pagePath(int i, const std::string& ticker) {
    std::string path = TickerPagePath(job_.tickerDir, ticker);
    if (path.empty()) skip(i, ticker, "The ticker cannot be a file name.");
    return path;
  }

  // Entry i is done with, stored or skipped.
  void handled(int i) {
    ++job_.tickersHandled;
    finished(i);
    Raise(job_, job_.flags.TickerFinished);
  }

  // Throws HttpError for every network failure; a file failure skips.
  void fetchPage(int i, const std::string& ticker, const std::string& path) {
    UrlParts url = server_;
    url.objectPath = QuoteRequestPath(ticker);
    std::unique_ptr<HttpRequest> request =
        SendPageRequest(*job_.session, url, HttpVersion::kHttp10);

    // The old page stays until the new body is complete: a cancel or a
    // broken connection leaves the previous version in place.
    AtomicFileWriter file;
    Status s = file.open(job_.files, path, AtomicFileWriter::Links::kReplace);
    char buffer[kQuoteBufferSize];
    while (s.ok()) {
      std::size_t n = request->read(buffer, sizeof buffer);
      if (n == 0) break;
      s = file.write(std::string_view(buffer, n));
    }
    // A quote page is fetched again by every job: atomic, not durable.
    if (s.ok()) s = file.commit(AtomicFileWriter::Sync::kNone);
    if (!s.ok()) {
      skip(i, ticker, s.message());
      return;
    }
    stored(ticker, path);
  }

  void stored(const std::string& ticker, const std::string& path) {
    if (job_.pageStored) job_.pageStored(ticker, path);
  }

  void skip(int i, const std::string& ticker, std::string reason) {
    skipped_[static_cast<std::size_t>(i)] = SkippedTicker{ticker, std::move(reason)};
  }

  // The status moves on to another page in flight when it named this one.
  void finished(int i) {
    std::erase_if(inFlight_, [i](const auto& page) { return page.first == i; });
    if (shown_ == i && !inFlight_.empty()) {
      shown_ = inFlight_.front().first;
      job_.currentTicker.set(inFlight_.front().second);
      Raise(job_, job_.flags.TickerStarted);
    }
  }

  // The first failure ends the job: closing the session ends the other
  // transfers in flight at once, and no entry is taken up after it.
  void fail(int i, const std::string& ticker, const std::exception_ptr& error) {
    finished(i);
    if (ended_) return;
    ended_ = true;
    try {
      std::rethrow_exception(error);
    } catch (const HttpError& e) {
      job_.failed = {ticker, e.what()};
    }
    job_.flags.TransferCanceled = 1;
    job_.session->close();
  }

  QuoteJob& job_;
  const UrlParts server_;  // the quote host, without a path
  int pages_ = 0;          // batch entries before the first empty one
  int next_ = 0;
  bool ended_ = false;
  std::unique_ptr<HttpRequestGroup> group_;            // fetchGrouped()'s
  std::vector<std::pair<int, std::string>> inFlight_;  // taken up, not done with
  int shown_ = -1;                                     // the entry CurrentTicker names
  std::array<std::optional<SkippedTicker>, kTickerBatchSize> skipped_;
};

}  // namespace

std::string QuoteRequestPath(std::string_view ticker) {
  return "/q?s=" + EncodeTickerForPath(ticker) + "&d=v1";
}

void QuoteDownloadWorker(QuoteJob& job) {
  {
    JobRun run(job);
    const int connections = std::clamp(job.connections, 1, kMaxConnections);
    if (connections == 1) {
      run.fetchAll();
    } else {
      run.fetchGrouped(connections);
    }
    job.skipped = run.skipped();
  }
  Raise(job, job.flags.TransferDone);
}

}  // namespace pw
