// The files a ticker's answers are kept in under TickerDir, beside the
// classic quote page: a CSV or JSON quote answer, a feed of headlines, and
// the note ("<ticker>.source") of which entry of the sources file stored
// each kind of answer, so that it is read back by the rules it came by.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/workspace.h"
#include "platform/file_system.h"

namespace pw {

// How an answer is read; each has a file of its own per ticker.
enum class AnswerFormat { kClassic, kCsv, kJson, kFeed };

// "classic", "csv", "json", "feed": the names the sources file uses.
std::string_view AnswerFormatName(AnswerFormat format);
std::optional<AnswerFormat> AnswerFormatNamed(std::string_view name);
// ".html", ".csv", ".json", ".xml"
std::string_view AnswerSuffix(AnswerFormat format);

enum class AnswerKind { kQuotes, kHeadlines };

struct StoredBy {
  AnswerFormat format = AnswerFormat::kClassic;
  std::string entry;  // the entry's name in the sources file
  bool operator==(const StoredBy&) const = default;
};

// Which entry stored each kind of a ticker's answers; nothing for a kind
// that no entry stored (or a classic page fetched without a sources file).
struct Provenance {
  std::optional<StoredBy> quotes;
  std::optional<StoredBy> headlines;
  bool operator==(const Provenance&) const = default;

  std::optional<StoredBy>& of(AnswerKind kind) {
    return kind == AnswerKind::kQuotes ? quotes : headlines;
  }
  const std::optional<StoredBy>& of(AnswerKind kind) const {
    return kind == AnswerKind::kQuotes ? quotes : headlines;
  }
};

// One line per kind: "quotes json primary" (kind, format, entry name to
// the end of the line), LF ended. Lines that are none of these are
// passed over, so a note a later version writes still reads.
std::string ProvenanceText(const Provenance& provenance);
Provenance ParseProvenance(std::string_view text);

// The note of ticker; an empty one when there is none.
Status ReadProvenance(FileSystem& files, const std::string& tickerDir, std::string_view ticker,
                      Provenance& provenance);
// Sets kind's line of ticker's note, the other line kept; the note is
// replaced whole. REQUIRES: entry holds no line break.
Status RecordProvenance(FileSystem& files, const std::string& tickerDir, std::string_view ticker,
                        AnswerKind kind, const StoredBy& storedBy);

// The stored quote answer of ticker that Open Ticker shows: the one its
// note names, else the classic page. Empty when the ticker cannot name a
// file.
std::string QuoteAnswerPath(FileSystem& files, const std::string& tickerDir,
                            std::string_view ticker);

}  // namespace pw
