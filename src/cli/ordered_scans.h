// The headline scans of many tickers' stored feeds, run on several
// threads while the results are handed on in the tickers' order, so that
// parsing one feed overlaps the next instead of waiting for it. Each scan
// collects its entries; the caller's thread takes them ticker by ticker.
// Owned and used by one thread; its workers only read files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "extract/headline_scan.h"
#include "sources/feed_headlines.h"

namespace pw {

// One ticker's scan: what the scan said, and the entries it gave, in order.
struct TickerScan {
  FeedScanResult result;
  std::vector<HeadlineEntry> entries;
  // The entries outgrew what a scan holds: they were dropped, and the
  // taker scans the feed again as a stream.
  bool overflow = false;
};

// scan(i) for every i below count, on up to `threads` worker threads, at
// most `ahead` tickers beyond the one taken last; take(i, scan) on the
// calling thread for i = 0, 1, ... in order, until it returns false or
// every index is taken. scan must be safe to call from several threads at
// once; it writes to nothing but its result.
void RunOrderedScans(std::size_t count, unsigned threads, std::size_t ahead,
                     const std::function<TickerScan(std::size_t)>& scan,
                     const std::function<bool(std::size_t, TickerScan&)>& take);

}  // namespace pw
