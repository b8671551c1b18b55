// QuoteDownloadWorker: the worker thread of the quote download job. It
// fetches the quote page of every ticker of its batch, one after the
// other, into TickerDir, and reports through the TransferFlags and
// CurrentTicker only.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "platform/file_system.h"
#include "platform/http.h"

namespace pw {

// Body bytes per read and write of a quote page.
inline constexpr std::size_t kQuoteBufferSize = 512;

// A ticker whose page was not stored, and why; the job went on.
struct SkippedTicker {
  std::string ticker;
  std::string reason;
  bool operator==(const SkippedTicker&) const = default;
};

// Everything the worker reads and leaves behind. The user-interface thread
// fills it before the worker starts and must not change it while the
// worker runs; it may read tickersHandled at any time, and skipped only
// once the worker has been joined.
struct QuoteJob {
  // files must be safe to use from the worker thread (every FileSystem is).
  QuoteJob(TransferFlags& transferFlags, CurrentTickerSlot& current, FileSystem& fileSystem)
      : flags(transferFlags), currentTicker(current), files(fileSystem) {}

  TransferFlags& flags;
  CurrentTickerSlot& currentTicker;
  FileSystem& files;  // where the pages are stored
  // The worker's own copy: a command that rewrites the shared TickerBatch
  // while the job runs cannot disturb it.
  TickerBatch batch;
  std::shared_ptr<HttpSession> session;  // the job's TransferSession
  std::string quoteHost;                 // "host[:port]"
  std::string tickerDir;                 // ends in the separator
  // Called on the worker thread after every flag it sets, to wake the
  // user-interface thread; must be safe from any thread.
  std::function<void()> wake;

  // Tickers done with, stored or skipped, so that no page is lost to the
  // progress bar when two finish between two looks at TickerFinished.
  std::atomic<int> tickersHandled{0};
  std::vector<SkippedTicker> skipped;
};

// "/q?s=" + ticker + "&d=v1", the ticker percent-encoded only where a byte
// could not stand in a request path as itself.
std::string QuoteRequestPath(std::string_view ticker);

// The worker's body. For every batch entry from 0 up to the first empty
// one (at most 100): CurrentTicker and TickerStarted, the request to the
// quote host with HTTP/1.0 and the header block, the body in 512-byte
// pieces into TickerDir/<ticker>.html, TickerFinished. A page replaces the
// old one only once its whole body has arrived. A ticker that cannot name
// a file in TickerDir, or whose page file cannot be written, is skipped.
// A network failure ends the job with TransferCanceled. Sets TransferDone
// last, in every case.
void QuoteDownloadWorker(QuoteJob& job);

}  // namespace pw
