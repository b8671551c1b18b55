// The read side: a ticker's stored answers read by the entry that stored
// them (the ticker's note names it), classic pages as they always were.
// With the classic set (no sources file) every reading is exactly the
// classic one. One thread at a time per call; nothing is written.
#pragma once

#include <string>
#include <string_view>

#include "extract/headline_scan.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "sources/feed_headlines.h"
#include "sources/source_set.h"

namespace pw {

struct StoredAnswer {
  // The entry whose rules read the answer; null when none of kind's
  // entries has an answer stored for the ticker.
  const SourceEntry* entry = nullptr;
  std::string path;
  // The note names an entry the file no longer has (the answer is then
  // read by the first entry of kind whose file is there, if any).
  std::string unknownEntry;
};

// REQUIRES: set has entries of kind.
StoredAnswer FindStoredAnswer(FileSystem& files, const SourceSet& set, const std::string& tickerDir,
                              std::string_view ticker, AnswerKind kind);

struct TickerQuoteRow {
  std::string row;       // empty when there is none
  Status file;           // the stored file cannot be read: stops a table
  std::string problem;   // the answer gives no row, and why; the table goes on
  bool missing = false;  // no answer or page is stored for the ticker
  // Where the row came from: "classic" for a quote page, else the name of
  // the entry that stored the answer.
  std::string source;
  std::string date;  // the row's day, YYYY-MM-DD, where the answer tells it
};

inline constexpr char kClassicSourceName[] = "classic";

// The quote row of ticker's stored answer; without quotes entries, of
// its classic page (GetQuoteRow).
TickerQuoteRow ReadTickerQuoteRow(FileSystem& files, const SourceSet& set,
                                  const std::string& tickerDir, const std::string& ticker);

// The headlines of ticker under filter: from its stored feed when set has
// headlines entries, else from its classic page (ScanHeadlinePage, with
// today for the year rule).
FeedScanResult ScanTickerHeadlines(FileSystem& files, const SourceSet& set,
                                   const std::string& tickerDir, const std::string& ticker,
                                   std::string_view filter, const LocalDateTime& today,
                                   int freeSlots, const HeadlineSink& sink);

// The headlines of ticker's classic page as ScanTickerHeadlines reads them
// without headlines entries, each handed out as its parts
// (ScanHeadlinePageParts).
FeedScanResult ScanClassicHeadlineParts(FileSystem& files, const std::string& tickerDir,
                                        const std::string& ticker, std::string_view filter,
                                        const LocalDateTime& today, int freeSlots,
                                        const HeadlinePartsSink& sink);

// What ScanTickerHeadlines reads ticker's headlines from: "classic" for its
// quote page, else the name of the entry whose stored feed it reads; empty
// when no feed is stored.
std::string HeadlineSource(FileSystem& files, const SourceSet& set, const std::string& tickerDir,
                           const std::string& ticker);

}  // namespace pw
