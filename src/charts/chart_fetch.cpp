/*
 * Downloads a ticker's chart page, has it rewritten to show local images, then downloads the
 * images from the remote addresses the rewrite took out of the page. A failure up to the rewrite
 * ends the fetch at once; an image failure only adds to the message. FetchChart does not make the
 * folder itself: OnChart calls CreateChartDir before the first fetch.
 */
#include "charts/chart_fetch.h"

#include "app/workspace.h"
#include "charts/chart_page_rewrite.h"
#include "transfer/page_download.h"

namespace pw {

namespace {

// Outside text in a message (an address of any length, a server's name)
// is cut to its head and tail so that the message stays readable.
constexpr std::size_t kShownHead = 300;
constexpr std::size_t kShownTail = 150;

// The 5 is the length of " ... ", so a cut always shortens: 455 bytes come back whole, 456 become
// 300 + 5 + 150 = 455.
std::string Readable(const std::string& text) {
  if (text.size() <= kShownHead + kShownTail + 5) return text;
  return text.substr(0, kShownHead) + " ... " + text.substr(text.size() - kShownTail);
}

void AddMessage(ChartFetchResult& result, const std::string& message) {
  if (!result.message.empty()) result.message += '\n';
  result.message += message;
}

// An image without an address keeps the ok status it was given and stored stays false, so a page
// that names no image is not a failure.
void FetchImage(HttpSession& session, FileSystem& files, ChartImageFetch& image) {
  if (image.address.empty()) return;
  // The page is outside input; only a web address is asked for.
  if (!IsHttpUrl(image.address)) {
    image.status = Status::Error("Not an http address: " + image.address);
    return;
  }
  image.status = DownloadPage(session, files, image.address, image.path);
  image.stored = image.status.ok();
}

}  // namespace

std::string ChartPageUrl(std::string_view chartHost, std::string_view ticker) {
  const UrlParts host = SplitHostSetting(chartHost);
  std::string url(SchemePrefix(host.scheme));
  url += host.serverName;
  url += "/cgi-bin/chart.cgi?Submit=yes&symbol=";
  url += EncodeTickerForPath(ticker);
  return url;
}

Status CreateChartDir(FileSystem& files, const std::string& chartDir) {
  Status s = files.createDirectory(chartDir);
  std::string_view bare = chartDir;
  while (bare.size() > 1 && bare.back() == kPathSeparator) bare.remove_suffix(1);
  // The file in the way is looked up by its bare name, without trailing separators; a lone
  // separator, the root, is kept. Other failures keep the file system's own message.
  if (!s.ok() && files.kindOf(std::string(bare)) == FileKind::kFile)
    return Status::Error("Cannot create the folder " + chartDir +
                         ": a file of that name is in the way.");
  return s;
}

ChartFetchResult FetchChart(HttpSession& session, FileSystem& files, const std::string& chartHost,
                            const std::string& chartDir, const std::string& ticker) {
  ChartFetchResult result;
  result.pagePath = TickerFilePath(chartDir, ticker, kPageSuffix);
  // An empty path means the ticker cannot name a file; this is settled before anything is
  // requested.
  if (result.pagePath.empty()) {
    result.kind = ChartFetchResult::Kind::kBadTicker;
    result.message =
        "The chart of " + ticker + " was not fetched: the ticker cannot be a file name.";
    return result;
  }

  Status s = DownloadPage(session, files, ChartPageUrl(chartHost, ticker), result.pagePath);
  if (!s.ok()) {
    result.kind = ChartFetchResult::Kind::kPageFailed;
    result.message =
        "The chart page of " + ticker + " could not be fetched.\n" + Readable(s.message());
    return result;
  }
  // The rewrite replaces the remote addresses in the stored page, so afterwards its result is the
  // only place that still has them.
  ChartRewriteResult rewrite = RewriteChartPageFile(files, result.pagePath, ticker);
  if (!rewrite.status.ok()) {
    result.kind = ChartFetchResult::Kind::kPageFailed;
    result.message = "The chart page of " + ticker + " could not be rewritten.\n" +
                     Readable(rewrite.status.message());
    return result;
  }

  const std::string stem = chartDir + TickerFileName(ticker);
  // "Bar.gif" and "Vol.gif" must stay the suffixes RewriteChartLine writes into the page, or the
  // page would point at files that are not stored here.
  result.bar = {std::move(rewrite.addresses.bar), stem + "Bar.gif", false, Status::Ok()};
  result.volume = {std::move(rewrite.addresses.volume), stem + "Vol.gif", false, Status::Ok()};
  // Each image on its own: a failing one keeps the page and the other.
  FetchImage(session, files, result.bar);
  FetchImage(session, files, result.volume);
  if (!result.bar.status.ok())
    AddMessage(result, "The bar chart of " + ticker + " could not be fetched.\n" +
                           Readable(result.bar.status.message()));
  if (!result.volume.status.ok())
    AddMessage(result, "The volume chart of " + ticker + " could not be fetched.\n" +
                           Readable(result.volume.status.message()));
  // Only a failed image has added to the message by now, so an empty one leaves the kind at
  // kStored. When both fail, the bar's text comes first and the volume's follows on a new line.
  if (!result.message.empty()) result.kind = ChartFetchResult::Kind::kImageFailed;
  return result;
}

}  // namespace pw
