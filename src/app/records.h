// The value types behind the lists and the downloads: the batch of
// tickers a download job or quotes table works on, and the records behind
// the Headlines list and the Newslist, with the tables' fixed sizes.
// Plain values; whoever holds one owns it.
#pragma once

#include <array>
#include <string>

namespace pw {

inline constexpr int kTickerBatchSize = 100;
inline constexpr int kHeadlineCapacity = 1000;
inline constexpr int kNewsCapacity = 1000;

// Entries from 0 in Tickerlist order; every entry after the last ticker is
// empty. Readers stop at the first empty entry (or scan and skip).
using TickerBatch = std::array<std::string, kTickerBatchSize>;

struct HeadlineRecord {
  std::string url;   // article address
  std::string text;  // equals Headlines list line i
};

struct NewsRecord {
  std::string fileName;  // bare name inside NewsDir, e.g. news3.html
  std::string text;      // equals Newslist line i
};

using HeadlineTable = std::array<HeadlineRecord, kHeadlineCapacity>;
using NewsTable = std::array<NewsRecord, kNewsCapacity>;

}  // namespace pw
