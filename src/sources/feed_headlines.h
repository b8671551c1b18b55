// The Headlines list's lines of a ticker's stored feed: one per item, in
// the feed's order, "yymmdd: T - title" with the item's date in the local
// time zone ("??????" without a readable one) and its address, if any.
#pragma once

#include <string>
#include <string_view>

#include "extract/headline_scan.h"
#include "platform/file_system.h"
#include "sources/feed_reader.h"

namespace pw {

struct FeedScanResult {
  HeadlineScanResult scan;  // kUnreadable only when the file cannot be read
  // The feed does not parse (or is refused); the lines before the fault
  // have reached the sink. Ok otherwise.
  Status feed;
};

// The entry of one item for ticker; false when filter (a date key; "Alle"
// for every item) leaves it out. A feed's dates are exact, so no year is
// turned into "??????".
bool HeadlineFromItem(const FeedItem& item, std::string_view ticker, std::string_view filter,
                      HeadlineEntry& entry);

// Reads the feed at path for ticker under filter; at most freeSlots
// entries reach sink, with the ends ScanHeadlinePage gives. A missing
// file is kNoPage.
FeedScanResult ScanFeedHeadlines(FileSystem& files, const std::string& path,
                                 std::string_view ticker, std::string_view filter, int freeSlots,
                                 const HeadlineSink& sink);

}  // namespace pw
