// The chart of one ticker: its page address, its files in ChartDir, and the
// fetch of the page and its two images into them. No Qt; failures come
// back as results, never as exceptions. FetchChart blocks for its requests
// and may run on any one thread; closing its session from another thread
// ends it within a fraction of a second with a failed result.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/http.h"

namespace pw {

// "http://" + chartHost + "/cgi-bin/chart.cgi?Submit=yes&symbol=" + ticker,
// the ticker percent-encoded as in the quote request (ordinary tickers
// stay byte for byte); "https://" instead for a chartHost of the form
// "https://host[:port]".
std::string ChartPageUrl(std::string_view chartHost, std::string_view ticker);

// Creates ChartDir; an existing folder is fine. The message names the
// folder when it cannot be made (a file of that name in the way, say).
Status CreateChartDir(FileSystem& files, const std::string& chartDir);

// One of the two images of a chart page.
struct ChartImageFetch {
  std::string address;  // as found on the page; empty when it has none
  std::string path;     // chartDir + TickerFileName(ticker) + "Bar.gif" or "Vol.gif"
  bool stored = false;  // a new copy replaced the file at path
  Status status;        // not ok when an address was found but not stored
};

struct ChartFetchResult {
  enum class Kind {
    kStored,      // the page, rewritten, and every image it names are stored
    kBadTicker,   // the ticker cannot name a file in ChartDir; nothing was
                  // requested or written
    kPageFailed,  // the page could not be fetched, stored or rewritten; no
                  // image was requested; the files of an earlier run stay
    kImageFailed  // the page is stored and rewritten, but an image was not
                  // fetched; the other image was still fetched
  };
  Kind kind = Kind::kStored;
  std::string pagePath;  // empty for kBadTicker
  ChartImageFetch bar;
  ChartImageFetch volume;
  // For the user, empty for kStored: names the ticker, the file and why,
  // with outside text (a long address, say) cut to a readable length.
  std::string message;

  bool ok() const { return kind == Kind::kStored; }
};

// Fetches ticker's chart page from chartHost ("[https://]host[:port]") into
// chartDir/<ticker>.html (replacing it only once the whole page has
// arrived), rewrites it there to show the local images (one rename, the
// stored page only read), then fetches the bar image into <ticker>Bar.gif
// and the volume image into <ticker>Vol.gif when the page names them. An
// image address that is not http or https is not fetched. <ticker> in a
// file's name is TickerFileName(ticker), the ticker in UTF-8, and the
// page names the images by those bytes (LocalImageReference). The session
// belongs to the caller and stays open. REQUIRES: chartDir ends in the
// separator.
ChartFetchResult FetchChart(HttpSession& session, FileSystem& files, const std::string& chartHost,
                            const std::string& chartDir, const std::string& ticker);

}  // namespace pw
