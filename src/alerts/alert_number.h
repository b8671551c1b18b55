// The numbers of the price alerts: those a rule compares with and the
// values of the quote rows, read by one strict rule. Strict because a text
// that is no number must never pass for one: the portfolio's reading
// (portfolio/quote_table.h) takes "--" or "12abc" for a price, which there
// only values a holding, but here would fire an alert.
#pragma once

#include <string_view>

namespace pw {

// A number, with blanks and tabs around it, is one of
//   [+|-] whole [. digits]          151.25  -0.50  1,234,500  .5
//   [+|-] [whole blanks] num/den    12 1/2  +1/4  -1 1/4
// where whole is digits, or digits grouped in threes by commas. Nothing
// else: no exponent (1e999), no inf or nan, no decimal comma (1,5).
enum class NumberProblem {
  kNone,
  kNotANumber,
  kZeroDenominator,  // 1/0
  kOutOfRange,       // beyond the range of double
};

struct AlertNumber {
  double value = 0;
  NumberProblem problem = NumberProblem::kNone;
  bool ok() const { return problem == NumberProblem::kNone; }
};

// The value of whole + num/den is computed the same way wherever the text
// comes from, so that a rule's 12 1/3 equals a page's 12 1/3 exactly.
AlertNumber ReadAlertNumber(std::string_view text);

// What a user reads when text is no number; empty for kNone.
const char* NumberProblemText(NumberProblem problem);

}  // namespace pw
