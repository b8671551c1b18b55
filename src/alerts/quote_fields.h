// The six fields of a quotes table row (ticker, time, quote, change,
// change %, volume), cut from the fixed-width row that a stored page gives
// (extract/quote_row.h): each column at its place, 0, 8, 17, 28, 38 and 47,
// as long as every cell before it kept to its width.
#pragma once

#include <array>
#include <string_view>

namespace pw {

enum class QuoteColumn { kTicker, kTime, kQuote, kChange, kChangePercent, kVolume };

// Views into the row, blanks around each cut off.
using QuoteFields = std::array<std::string_view, 6>;

// A cell longer than its column pushes every later one to the right: a
// column whose place holds no blank right after it is taken on up to the
// next blank, and the next column starts after that. (A long cell with a
// blank at just that place is cut there; its rest then reads as the next
// column's text, which is then no number.) Counted cells after the sixth
// are left out.
QuoteFields SplitQuoteRow(std::string_view row);

}  // namespace pw
