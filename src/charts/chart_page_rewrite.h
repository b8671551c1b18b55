// The rewrite of a stored chart page so that it shows the local copies of
// its two images: the line rule, and the pass over a page file. No Qt, no
// network.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace pw {

// The remote addresses of a page's bar (price) and volume images; empty
// while none has been found.
struct ChartImageAddresses {
  std::string bar;
  std::string volume;
  bool operator==(const ChartImageAddresses&) const = default;
};

// The name a page uses for a local image: the ticker's file name
// (TickerFileName, UTF-8) then suffix ("Bar.gif"), with every byte
// percent-encoded that would end an unquoted attribute value or change
// what a relative address means, every byte outside ASCII among them.
// Ordinary tickers stay byte for byte.
std::string LocalImageReference(std::string_view ticker, std::string_view suffix);

// Rewrites one page line (without its line end) of ticker's chart page.
// A bar reference is the first "src=http" of the line together with the
// first "ar.gif" after it; the address runs from that "http" through the
// end of "ar.gif", even past another image, and the line becomes the part
// before "http", ticker + "Bar.gif", and the rest. Then the same for the
// volume image with "ol.gif" and "Vol.gif", on the line as the bar step
// left it. An "ar.gif" (or "ol.gif") that stands before the first
// "src=http" is ordinary text: the search for the name starts behind
// "src=http". All searches are case-sensitive. Every such line is
// rewritten; an address is only taken while found's is still empty.
void RewriteChartLine(std::string& line, std::string_view ticker, ChartImageAddresses& found);

struct ChartRewriteResult {
  // Not ok when the page could not be read or the rewritten page not
  // written; the stored page is then as it was.
  Status status;
  ChartImageAddresses addresses;
};

// Reads pagePath (opened for reading only) line by line, rewrites every
// line with RewriteChartLine and ends each with CR LF, writing to a
// temporary file beside the page that replaces it (or a link of its name,
// never followed) by one rename. Holds one line at a time, whatever the
// page's size.
ChartRewriteResult RewriteChartPageFile(FileSystem& files, const std::string& pagePath,
                                        std::string_view ticker);

}  // namespace pw
