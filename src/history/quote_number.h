// The numbers of a quote row as exact decimals: the fractions, signs,
// thousands separators and percent signs of the quote pages read with
// integer arithmetic into the shortest decimal text that gives the value
// exactly, the same in every locale.
//
// This is stricter than the portfolio's reading of a quotes table, which
// takes the leading number of any text as the C library would: a price
// history keeps only what is a number as a whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pw {

enum class NumberColumn {
  kPlain,    // a quote, a change, a volume
  kPercent,  // the change in percent: one '%' may end it
};

// Decimals kept for a fraction whose value has no finite decimal form (a
// denominator with a prime factor other than 2 and 5, such as 1/3): it is
// rounded to this many, half away from zero. The quote pages' fractions
// have powers of two below the line, which always come out exact.
inline constexpr int kInexactFractionDecimals = 6;

// text read by ReadExactDecimal (decimal/exact_decimal.h), blanks and
// tabs around it left out:
//   [sign] digits [. digits]        12  -0.125  .5
//   [sign] [digits blanks] n/d      12 1/2  +1/4  -1 1/8
// where digits before the point may be grouped by commas in threes
// (1,234,500); then, for kPercent, one optional '%'. No exponent and no
// point without decimals. The text of its value: no plus sign, no leading
// zeros, no trailing zeros after the point, no point without decimals;
// zero is "0". Nothing when text is not a number of that form, has a
// zero denominator or needs more than 36 digits.
std::optional<std::string> QuoteNumberText(std::string_view text, NumberColumn column);

// True when text is a decimal as the history stores one: an optional '-',
// digits, optionally a point and digits. Not necessarily the shortest form.
bool IsStoredDecimal(std::string_view text);

// The value of a stored decimal, the nearest double. REQUIRES:
// IsStoredDecimal(text).
double StoredDecimalValue(std::string_view text);

}  // namespace pw
