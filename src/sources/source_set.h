// The quote and headline sources a user names in the sources file: each
// entry says where a ticker's answer comes from (an address and request
// headers that may take the ticker and environment variables) and how it
// is read. Without a sources file the set is the classic one: the quote
// pages, read as they always were. Plain values; any thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ticker_files.h"

namespace pw {

// The quote row's values an answer may map, in the row's order where they
// stand in it.
enum class QuoteField { kTime, kQuote, kChange, kChangePercent, kPreviousClose, kVolume };
inline constexpr std::size_t kQuoteFieldCount = 6;
// The keys of an entry that map them: CSV column headers, JSON Pointers.
inline constexpr std::array<std::string_view, kQuoteFieldCount> kQuoteFieldKeys = {
    "time", "quote", "change", "change_percent", "previous_close", "volume"};

struct SourceHeader {
  std::string name;
  std::string value;  // may hold {env:NAME}
};

struct SourceEntry {
  std::string name;
  AnswerKind kind = AnswerKind::kQuotes;
  AnswerFormat format = AnswerFormat::kClassic;
  std::string url;  // holds {ticker}; may hold {env:NAME}
  std::vector<SourceHeader> headers;
  // Indexed by QuoteField; nothing where the entry maps no value.
  std::array<std::optional<std::string>, kQuoteFieldCount> fields;
  int line = 0;  // where the entry begins in the file

  const std::optional<std::string>& field(QuoteField f) const {
    return fields[static_cast<std::size_t>(f)];
  }
};

struct SourceSet {
  // The file the entries come from; empty for the classic set.
  std::string path;
  // In file order, the order they are tried in. No quotes entry: the
  // classic quote pages; no headlines entry: headlines from those pages.
  std::vector<SourceEntry> quotes;
  std::vector<SourceEntry> headlines;

  // No sources file: everything as the classic quote pages have it.
  bool classic() const { return path.empty(); }
  const std::vector<SourceEntry>& entries(AnswerKind kind) const {
    return kind == AnswerKind::kQuotes ? quotes : headlines;
  }
  // The entry of kind named name; null when there is none.
  const SourceEntry* find(AnswerKind kind, std::string_view name) const;
};

}  // namespace pw
