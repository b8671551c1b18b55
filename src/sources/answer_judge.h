// What an entry makes of one answer: the quote row it gives, or why it
// gives none; whether a feed reads; where an answer is stored and which
// entry stored it; and the line that tells the user a fallback was taken.
// The same rules judge a fresh answer and read a stored one. Pure logic,
// any thread, but StoreAnswer, which writes through the FileSystem.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "sources/answer_row.h"
#include "sources/source_set.h"

namespace pw {

// A stored CSV or JSON answer larger than this is not read: far above
// any quote a service answers with.
inline constexpr std::size_t kAnswerReadLimit = std::size_t{64} << 20;

struct QuoteJudgement {
  std::string row;      // as BuildQuoteRow makes it; empty on failure
  std::string failure;  // why there is no row: "HTTP 404", "no quote", ...
  std::string date;     // the row's day, YYYY-MM-DD, where the answer tells it
  // The mapped fields the answer lacks, as "volume (/price/volume)".
  std::vector<std::string> missing;
};

// The row entry reads from body for ticker. status is the HTTP status of
// a fresh answer (not 2xx fails), 0 for a stored one.
QuoteJudgement JudgeQuoteAnswer(const SourceEntry& entry, std::string_view ticker, int status,
                                std::string_view body);

// Ok, or why the feed entry takes nothing from body: not 2xx, or not a
// feed that reads.
Status JudgeFeedAnswer(int status, std::string_view body);

// ticker's answer file for entry's format; empty when the ticker cannot
// name a file.
std::string AnswerPath(const std::string& tickerDir, std::string_view ticker,
                       const SourceEntry& entry);

// Stores body, unchanged and replaced whole, as ticker's answer of entry,
// then notes that entry stored it. Either fails with the file named.
Status StoreAnswer(FileSystem& files, const std::string& tickerDir, std::string_view ticker,
                   const SourceEntry& entry, std::string_view body);

struct EntryFailure {
  std::string entry;   // the entry's name
  std::string reason;  // "HTTP 404", "no quote", a transfer's failure
};

// "AAA: quotes from backup (primary: HTTP 404)" when used names the
// entry that answered after the failures before it; "AAA: no quotes
// (primary: HTTP 404; backup: no quote)" when used is empty.
std::string FallbackReport(std::string_view ticker, AnswerKind kind, std::string_view used,
                           const std::vector<EntryFailure>& failures);

}  // namespace pw
