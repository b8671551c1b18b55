/*
 * Turns a stored feed into Headlines entries: ReadFeedFile hands each item to the lambda in
 * ScanFeedHeadlines, HeadlineFromItem filters and words it, and the sink gets what passes, until
 * the free slots run out.
 */
#include "sources/feed_headlines.h"

#include "extract/date_filter.h"
#include "sources/cp1252_text.h"
#include "sources/feed_dates.h"

namespace pw {

bool HeadlineFromItem(const FeedItem& item, std::string_view ticker, std::string_view filter,
                      HeadlineEntry& entry) {
  const std::string key = LocalDateKey(item.date);
  if (filter != kAllHeadlinesFilter && key != filter) return false;
  entry.url = item.link;
  entry.text = key;
  entry.text.append(": ").append(ticker).append(" - ").append(CleanCp1252Text(item.title));
  return true;
}

FeedScanResult ScanFeedHeadlines(FileSystem& files, const std::string& path,
                                 std::string_view ticker, std::string_view filter, int freeSlots,
                                 const HeadlineSink& sink) {
  FeedScanResult result;
  HeadlineScanResult& scan = result.scan;
  HeadlineEntry entry;
  const FeedFileRead read = ReadFeedFile(files, path, [&](const FeedItem& item) {
    if (!HeadlineFromItem(item, ticker, filter, entry)) return true;
    // Reached only with freeSlots at 0 or less, on the first item that passes the filter, since
    // the count below stops the reading once it equals freeSlots.
    if (scan.added >= freeSlots) {
      scan.end = HeadlineScanEnd::kTableWasFull;
      return false;
    }
    sink(entry);
    ++scan.added;
    if (scan.added == freeSlots) {
      scan.end = HeadlineScanEnd::kTableFilled;
      return false;
    }
    return true;
  });
  // Overrides the end set above; entries already sunk stay counted in added.
  if (read.file.isNotFound()) {
    scan.end = HeadlineScanEnd::kNoPage;
  } else if (!read.file.ok()) {
    scan.end = HeadlineScanEnd::kUnreadable;
    scan.status = read.file;
  }
  result.feed = read.feed;
  return result;
}

}  // namespace pw
