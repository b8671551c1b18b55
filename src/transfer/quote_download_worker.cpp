#include "transfer/quote_download_worker.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "app/settings.h"
#include "app/workspace.h"
#include "platform/ascii.h"
#include "platform/atomic_file_writer.h"
#include "transfer/page_download.h"
#include "transfer/ticker_attempts.h"

namespace pw {

namespace {

// Without a sources file: the classic quote pages alone.
const SourceSet kClassicSources;

void Raise(QuoteJob& job, TransferFlag flag) {
  job.flags.raise(flag);
  if (job.wake) job.wake();
}

// One job on the worker thread: the next batch entry to take up, the pages
// in flight (so that CurrentTicker names one of them), the end of the job,
// and why entries were skipped.
// What a ticker's answers left to report.
struct Reports {
  std::vector<std::string> fallbacks;
  std::vector<std::string> unservedQuotes;
  std::vector<std::string> unservedHeadlines;
};

class JobRun {
 public:
  explicit JobRun(QuoteJob& job)
      : job_(job), sources_(job.sources ? *job.sources : kClassicSources) {
    while (pages_ < kTickerBatchSize && !job.batch[static_cast<std::size_t>(pages_)].empty())
      ++pages_;
  }

  // Takes up entries in batch order, up to connections of them in flight
  // at once on one request group, until none is left or the job ended.
  void fetch(int connections) {
    // One connection keeps to the requests one after the other as they
    // always went: no connection kept between them.
    group_ = job_.session->openGroup(connections > 1 ? HttpRequestGroup::Connections::kKept
                                                     : HttpRequestGroup::Connections::kClosed);
    std::map<int, InFlight> pages;
    if (!startPages(connections, pages)) return;
    while (!pages.empty()) {
      const std::optional<HttpRequestGroup::Event> event = group_->next();
      if (!event) return;
      const int i = event->id;
      const Step step = take(i, *event, pages.at(i));
      if (step == Step::kEndsJob) return;
      if (step == Step::kGoing) continue;
      if (!advance(i, pages) || !startPages(connections, pages)) return;
    }
  }

  // REQUIRES: the fetching has returned.
  std::vector<SkippedTicker> skipped() const {
    std::vector<SkippedTicker> list;
    for (const std::optional<SkippedTicker>& s : skipped_)
      if (s) list.push_back(*s);
    return list;
  }
  // The lines of every ticker's reports, in batch order.
  std::vector<std::string> lines(std::vector<std::string> Reports::*which) const {
    std::vector<std::string> all;
    for (const Reports& ticker : reports_)
      all.insert(all.end(), (ticker.*which).begin(), (ticker.*which).end());
    return all;
  }

 private:
  // A ticker between its first request and its end.
  struct InFlight {
    TickerAttempts attempts;
    std::string path;       // the classic page's file
    AtomicFileWriter file;  // the classic page, written as it comes
    std::string body;       // an entry's answer, judged whole
    int status = 0;
  };

  enum class Step { kGoing, kOver, kEndsJob };

  // What event means for ticker i's request: more to come, the request is
  // over (its answer taken), or the job ends with it.
  Step take(int i, const HttpRequestGroup::Event& event, InFlight& page) {
    using Kind = HttpRequestGroup::Event::Kind;
    TickerAttempts& attempts = page.attempts;
    if (event.kind == Kind::kEnd && !event.failure.ok()) {
      if (attempts.streams() || event.failure.kind() == StatusKind::kClosed) {
        fail(i, attempts.ticker(), event.failure);
        return Step::kEndsJob;
      }
      attempts.requestFailed(event.failure);
      return Step::kOver;
    }
    if (!attempts.streams()) {
      if (event.kind == Kind::kResponse) page.status = event.status;
      if (event.kind == Kind::kBody) page.body.append(event.bytes);
      if (event.kind != Kind::kEnd) return Step::kGoing;
      attempts.answered(job_.files, job_.tickerDir, page.status, page.body);
      std::string().swap(page.body);
      if (const SourceEntry* entry = attempts.storedQuote(); entry && job_.answerStored)
        job_.answerStored(attempts.ticker(), attempts.storedRow(), entry->name);
      return Step::kOver;
    }
    // The old page stays until the new body is complete: a cancel or a
    // broken connection leaves the previous version in place.
    Status s = store(event, page);
    if (s.ok() && event.kind != Kind::kEnd) return Step::kGoing;
    if (s.ok() && job_.pageStored) job_.pageStored(attempts.ticker(), page.path);
    if (!s.ok() && event.kind != Kind::kEnd) group_->drop(i);
    attempts.streamed(std::move(s));
    return Step::kOver;
  }

  // Sends ticker i's next request, or ends the ticker when it has none;
  // false when the job ended on it.
  bool advance(int i, std::map<int, InFlight>& pages) {
    TickerAttempts& attempts = pages.at(i).attempts;
    while (const std::optional<AttemptRequest> r = attempts.next()) {
      Status s = group_->start(i, r->scheme, r->hostPort, r->objectPath, r->version, r->headers);
      if (s.ok()) return true;
      if (attempts.streams()) {
        fail(i, attempts.ticker(), s);
        return false;
      }
      attempts.requestFailed(s);
    }
    if (!attempts.skipReason().empty()) skip(i, attempts.ticker(), attempts.skipReason());
    Reports& reports = reports_[static_cast<std::size_t>(i)];
    reports.fallbacks = attempts.fallbacks();
    reports.unservedQuotes = attempts.unservedQuotes();
    reports.unservedHeadlines = attempts.unservedHeadlines();
    pages.erase(i);
    handled(i);
    return true;
  }

  // The page file opened at the response, written as the body comes, and
  // put in place at its end.
  Status store(const HttpRequestGroup::Event& event, InFlight& page) {
    switch (event.kind) {
      case HttpRequestGroup::Event::Kind::kResponse:
        return page.file.open(job_.files, page.path, AtomicFileWriter::Links::kReplace);
      case HttpRequestGroup::Event::Kind::kBody: return page.file.write(event.bytes);
      case HttpRequestGroup::Event::Kind::kEnd:
        // A quote page is fetched again by every job: atomic, not durable.
        return page.file.commit(AtomicFileWriter::Sync::kNone);
    }
    return Status::Ok();
  }

  // Takes up entries until connections are in flight or none is left;
  // false when the job ended on one.
  bool startPages(int connections, std::map<int, InFlight>& pages) {
    while (!ended_ && next_ < pages_ && static_cast<int>(pages.size()) < connections) {
      const int i = next_++;
      std::string ticker = takeUp(i);
      std::string path = pagePath(i, ticker);
      if (path.empty()) {
        handled(i);
        continue;
      }
      pages.try_emplace(
          i, InFlight{TickerAttempts(sources_, job_.env, job_.quoteHost, std::move(ticker)),
                      std::move(path),
                      {},
                      {},
                      0});
      if (!advance(i, pages)) return false;
    }
    return !ended_;
  }

  // CurrentTicker and TickerStarted for entry i; its ticker.
  std::string takeUp(int i) {
    std::string ticker(TrimTrailingSpace(job_.batch[static_cast<std::size_t>(i)]));
    inFlight_.emplace_back(i, ticker);
    shown_ = i;
    job_.flags.setCurrentTicker(ticker);
    Raise(job_, TransferFlag::TickerStarted);
    return ticker;
  }

  // The page file of entry i; empty, with the entry skipped, when its
  // ticker cannot name one: no request, since the answer could not be
  // stored under that name.
  std::string pagePath(int i, const std::string& ticker) {
    std::string path = TickerFilePath(job_.tickerDir, ticker, kPageSuffix);
    if (path.empty()) skip(i, ticker, "The ticker cannot be a file name.");
    return path;
  }

  // Entry i is done with, stored or skipped.
  void handled(int i) {
    job_.flags.countHandled();
    finished(i);
    Raise(job_, TransferFlag::TickerFinished);
  }

  void skip(int i, const std::string& ticker, std::string reason) {
    skipped_[static_cast<std::size_t>(i)] = SkippedTicker{ticker, std::move(reason)};
  }

  // The status moves on to another page in flight when it named this one.
  void finished(int i) {
    std::erase_if(inFlight_, [i](const auto& page) { return page.first == i; });
    if (shown_ == i && !inFlight_.empty()) {
      shown_ = inFlight_.front().first;
      job_.flags.setCurrentTicker(inFlight_.front().second);
      Raise(job_, TransferFlag::TickerStarted);
    }
  }

  // The first failure ends the job: closing the session ends the other
  // transfers in flight at once, and no entry is taken up after it.
  void fail(int i, const std::string& ticker, const Status& failure) {
    finished(i);
    if (ended_) return;
    ended_ = true;
    job_.failed = {ticker, failure.message()};
    job_.flags.raise(TransferFlag::TransferCanceled);
    job_.session->close();
  }

  QuoteJob& job_;
  const SourceSet& sources_;
  int pages_ = 0;  // batch entries before the first empty one
  int next_ = 0;
  bool ended_ = false;
  std::unique_ptr<HttpRequestGroup> group_;
  std::vector<std::pair<int, std::string>> inFlight_;  // taken up, not done with
  int shown_ = -1;                                     // the entry CurrentTicker names
  std::array<std::optional<SkippedTicker>, kTickerBatchSize> skipped_;
  std::array<Reports, kTickerBatchSize> reports_;
};

}  // namespace

void QuoteDownloadWorker(QuoteJob& job) {
  {
    JobRun run(job);
    run.fetch(std::clamp(job.connections, 1, kMaxConnections));
    job.skipped = run.skipped();
    job.fallbacks = run.lines(&Reports::fallbacks);
    job.unservedQuotes = run.lines(&Reports::unservedQuotes);
    job.unservedHeadlines = run.lines(&Reports::unservedHeadlines);
  }
  Raise(job, TransferFlag::TransferDone);
}

}  // namespace pw
