#include "transfer/quote_download_worker.h"

#include "app/file_names.h"
#include "platform/ascii.h"
#include "platform/atomic_file_writer.h"
#include "transfer/page_download.h"

namespace pw {

namespace {

void Raise(QuoteJob& job, std::atomic<int>& flag) {
  flag = 1;
  if (job.wake) job.wake();
}

// Throws HttpError for every network failure; a file failure skips.
void FetchQuotePage(QuoteJob& job, const std::string& ticker, const std::string& path) {
  std::unique_ptr<HttpRequest> request = SendPageRequest(
      *job.session, UrlParts{job.quoteHost, QuoteRequestPath(ticker)}, HttpVersion::Http10);

  // The old page stays until the new body is complete: a cancel or a
  // broken connection leaves the previous version in place.
  AtomicFileWriter file;
  Status s = file.open(job.files, path);
  char buffer[kQuoteBufferSize];
  while (s.ok()) {
    std::size_t n = request->read(buffer, sizeof buffer);
    if (n == 0) break;
    s = file.write(std::string_view(buffer, n));
  }
  // A quote page is fetched again by every job: atomic, not durable.
  if (s.ok()) s = file.commit(AtomicFileWriter::Sync::kNone);
  if (!s.ok()) job.skipped.push_back({ticker, s.message()});
}

}  // namespace

std::string QuoteRequestPath(std::string_view ticker) {
  return "/q?s=" + EncodeTickerForPath(ticker) + "&d=v1";
}

void QuoteDownloadWorker(QuoteJob& job) {
  for (int i = 0; i < kTickerBatchSize && !job.batch[i].empty(); ++i) {
    const std::string ticker(TrimTrailingSpace(job.batch[i]));
    job.currentTicker.set(ticker);
    Raise(job, job.flags.TickerStarted);

    const std::string path = TickerPagePath(job.tickerDir, ticker);
    if (path.empty()) {
      // No request: the answer could not be stored under this name.
      job.skipped.push_back({ticker, "The ticker cannot be a file name."});
    } else {
      try {
        FetchQuotePage(job, ticker, path);
      } catch (const HttpError&) {
        // The user sees the canceled result; the reason is not shown.
        job.flags.TransferCanceled = 1;
        Raise(job, job.flags.TransferDone);
        return;
      }
    }
    ++job.tickersHandled;
    Raise(job, job.flags.TickerFinished);
  }
  Raise(job, job.flags.TransferDone);
}

}  // namespace pw
