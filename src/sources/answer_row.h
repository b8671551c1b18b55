// The quotes table row of a CSV or JSON answer: the ticker, time, quote,
// change, change % and volume, each padded to the width of the classic
// page's cell, so that the table, its files and the portfolio take it as
// they take a row read from a quote page.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "sources/source_set.h"

namespace pw {

// One value an answer gives for a mapped field.
struct AnswerValue {
  enum class Kind {
    kMissing,  // the answer lacks it (or the entry maps none)
    kText,     // a CSV field or a JSON string: its text
    kNumber,   // a JSON number: its literal
    kOther,    // a JSON true, false, object or array: no value for a cell
  };
  Kind kind = Kind::kMissing;
  std::string text;  // UTF-8
};

using AnswerValues = std::array<AnswerValue, kQuoteFieldCount>;

struct AnswerRow {
  // As BuildQuoteRow makes it: every cell followed by one blank. Empty when
  // failure is set.
  std::string row;
  // Why the answer gives no row: no quote, or one that is not a number.
  std::string failure;
  // The local day of the time, YYYY-MM-DD, when the answer gives it as
  // Unix seconds; else empty.
  std::string date;
};

// The row of ticker from values (indexed by QuoteField). A JSON number
// for the time is Unix seconds, shown as local HH:MM; every other value
// is taken as written, in Windows-1252.
AnswerRow BuildAnswerRow(std::string_view ticker, const AnswerValues& values);

}  // namespace pw
