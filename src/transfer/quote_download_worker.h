// QuoteDownloadWorker: the worker thread of the quote download job. It
// fetches the quote page of every ticker of its batch into TickerDir, one
// after the other or several at once, and reports through the job's
// TransferFlags only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/records.h"
#include "app/settings.h"
#include "platform/file_system.h"
#include "platform/http.h"
#include "sources/source_set.h"
#include "transfer/transfer_flags.h"

namespace pw {

// A ticker whose page was not stored, and why; the job went on.
struct SkippedTicker {
  std::string ticker;
  std::string reason;
  bool operator==(const SkippedTicker&) const = default;
};

// Everything the worker reads and leaves behind. The watching thread fills
// it before the worker starts and must not change it while the worker
// runs; it may use flags at any time, and read skipped and failed only
// once the worker has been joined.
struct QuoteJob {
  // files must be safe to use from the worker thread (every FileSystem is).
  explicit QuoteJob(FileSystem& fileSystem) : files(fileSystem) {}

  TransferFlags flags;
  FileSystem& files;  // where the pages are stored
  // The worker's own copy: a command that rewrites the shared TickerBatch
  // while the job runs cannot disturb it.
  TickerBatch batch;
  std::shared_ptr<HttpSession> session;  // the job's TransferSession
  std::string quoteHost;                 // "[http[s]://]host[:port]"
  // The entries of the sources file; null (or the classic set) for the
  // classic quote pages alone. env gives the values of their {env:NAME}.
  const SourceSet* sources = nullptr;
  EnvLookup env;
  std::string tickerDir;  // ends in the separator
  // Requests in flight at once, 1 to 16 (kept within), on the worker
  // thread as one HttpRequestGroup of the session. With more than one the
  // group keeps its connections open for the next pages; one connection
  // ends with its page.
  int connections = 1;
  // Called on the worker thread after every flag it raises, to wake the
  // watching thread; must be safe from any thread.
  std::function<void()> wake;
  // Called on the worker thread once a page has replaced the old one
  // whole, with its ticker and path (the price history's record); empty
  // for nothing.
  std::function<void(const std::string& ticker, const std::string& path)> pageStored;
  // The same for an answer of a quotes entry of the sources file, with
  // the quote row it gave and the entry's name.
  std::function<void(const std::string& ticker, std::string_view row, const std::string& entry)>
      answerStored;

  // In batch order.
  std::vector<SkippedTicker> skipped;
  // A line for every kind of answer a ticker took from an entry after the
  // ones before it failed (FallbackReport), in batch order; and for every
  // ticker no entry of a kind served, whose answer of that kind stays as
  // it was.
  std::vector<std::string> fallbacks;
  std::vector<std::string> unservedQuotes;
  std::vector<std::string> unservedHeadlines;
  // The ticker whose failed transfer ended the job, and why, whatever the
  // failure (a closed session's included); empty otherwise.
  SkippedTicker failed;
};

// The worker's body. For every batch entry from 0 up to the first empty
// one (at most 100), in batch order: CurrentTicker and TickerStarted, the
// request to the quote host with HTTP/1.0 and the header block, the body
// into TickerDir/<ticker>.html as it comes, TickerFinished. With more than
// one connection the entries are taken up in order, as many in flight at
// once, and CurrentTicker names one of the pages in flight. A
// page replaces the old one only once its whole body has arrived, and
// replaces a link of its name instead of writing through it. A ticker
// that cannot name a file in TickerDir, or whose page file cannot be
// written, is skipped. The first network failure ends the job with
// TransferCanceled: it closes the session, so the other pages in flight
// keep their previous versions, and no further page is asked for. Sets
// TransferDone last, in every case, once every transfer has ended.
void QuoteDownloadWorker(QuoteJob& job);

}  // namespace pw
