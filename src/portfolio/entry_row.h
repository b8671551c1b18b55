// The entry rows of a portfolio, one per holding: built unvalued by the
// entry dialog and valued against the quotes table by the manager. A row
// is the holding: its columns are written and read back as text.
//
//   ABC·······01.02.1998··100·····12,500····?·······??········1250,00
//   ABC·······01.02.1998··100·····12,500····13,250··+6,00·····1325,00
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "portfolio/quote_table.h"

namespace pw {

// The blanks after a text in a column of width: width - length - 1 of
// them, none when that is not positive, so that an overlong text runs into
// the next column. The value at a row's end has its blanks before it.
std::string PadField(std::string_view text, int width);

// The entry dialog's fields as typed.
struct EntryFields {
  std::string ticker;
  std::string buyDate;
  std::string pieces;
  std::string quote;  // decimal point or comma, or a fraction: 21 1/4
};

struct EntryRow {
  // Not ok: the stop message the dialog shows ("Invalid Ticker!",
  // "Numberinput invalid!"), and the dialog stays open.
  Status status;
  std::string row;  // the unvalued row, when ok
};

// The OK check and row of the entry dialog: the ticker must be non-empty
// and must not begin with a blank (such a row would be dropped when the
// portfolio is read back); pieces (the leading integer) and quote must be
// greater than 0, and pieces at most 2147483647 (kTooManyPieces), the
// largest count the rows are read back with.
EntryRow MakeEntryRow(const EntryFields& fields);

// What an entry row holds, as its first four columns give it: the ticker,
// the buy date as entered, the pieces (the leading integer) and the buy
// quote (a comma read as a point).
struct EntryHolding {
  std::string ticker;
  std::string buyDate;
  int pieces = 0;
  double buyQuote = 0;
};
EntryHolding HoldingOfRow(std::string_view row);

// row with its Actual, [%] and Value columns computed from the last record
// of table whose ticker equals the row's first blank-separated token
// (exactly, case-sensitively). Unchanged when no record matches, the
// matching one has no quote, or the piece count is past 2147483647. A buy
// quote of 0 (or none) gives "??" as the change, since there is nothing to
// compare with; "inf" or "nan" never appear.
std::string ValueEntry(std::string_view row, const std::vector<QuoteRecord>& table);

}  // namespace pw
