#include "alerts/alert_number.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/ascii.h"

namespace pw {

namespace {

// The digits at the front of text, removed from it.
std::string_view TakeDigits(std::string_view& text) {
  std::size_t n = 0;
  while (n < text.size() && IsAsciiDigit(text[n])) ++n;
  std::string_view digits = text.substr(0, n);
  text.remove_prefix(n);
  return digits;
}

enum class Whole { kNone, kPlain, kGrouped, kBad };

// Digits, or groups of three after a first group of one to three, joined
// by commas, taken from the front of text; appended to digits without the
// commas.
Whole TakeWhole(std::string_view& text, std::string& digits) {
  std::string_view first = TakeDigits(text);
  if (first.empty()) return Whole::kNone;
  digits.append(first);
  if (text.empty() || text.front() != ',') return Whole::kPlain;
  if (first.size() > 3) return Whole::kBad;
  while (!text.empty() && text.front() == ',') {
    text.remove_prefix(1);
    std::string_view group = TakeDigits(text);
    if (group.size() != 3) return Whole::kBad;
    digits.append(group);
  }
  return Whole::kGrouped;
}

bool StartsWith(std::string_view text, char c) {
  return !text.empty() && text.front() == c;
}

// The decimal digits (a point allowed) as a double; false beyond its
// range. A value too small for it is 0.
bool ToDouble(std::string_view digits, double& value) {
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec == std::errc::result_out_of_range) {
    const std::string_view whole = digits.substr(0, digits.find('.'));
    value = 0;
    return whole.find_first_not_of('0') == std::string_view::npos;
  }
  return ec == std::errc() && end == digits.data() + digits.size() && std::isfinite(value);
}

AlertNumber Problem(NumberProblem problem) {
  return AlertNumber{0, problem};
}

// num/den at the front of text, the whole of it.
AlertNumber Fraction(std::string_view numerator, std::string_view text, double whole,
                     bool negative) {
  std::string_view denominator = TakeDigits(text);
  if (denominator.empty() || !text.empty()) return Problem(NumberProblem::kNotANumber);
  double num = 0, den = 0;
  if (!ToDouble(numerator, num) || !ToDouble(denominator, den))
    return Problem(NumberProblem::kOutOfRange);
  if (den == 0) return Problem(NumberProblem::kZeroDenominator);
  const double value = whole + num / den;
  if (!std::isfinite(value)) return Problem(NumberProblem::kOutOfRange);
  return AlertNumber{negative ? -value : value, NumberProblem::kNone};
}

}  // namespace

AlertNumber ReadAlertNumber(std::string_view text) {
  text = TrimAsciiBlanks(text);
  const bool negative = StartsWith(text, '-');
  if (negative || StartsWith(text, '+')) text.remove_prefix(1);
  std::string whole;
  const Whole kind = TakeWhole(text, whole);
  if (kind == Whole::kBad) return Problem(NumberProblem::kNotANumber);
  // A fraction alone: 1/4.
  if (kind == Whole::kPlain && StartsWith(text, '/'))
    return Fraction(whole, text.substr(1), 0, negative);
  double value = 0;
  if (StartsWith(text, '.')) {
    text.remove_prefix(1);
    std::string_view decimals = TakeDigits(text);
    if (decimals.empty() || !text.empty()) return Problem(NumberProblem::kNotANumber);
    whole.insert(whole.begin(), '0');
    whole.append(".").append(decimals);
    if (!ToDouble(whole, value)) return Problem(NumberProblem::kOutOfRange);
    return AlertNumber{negative ? -value : value, NumberProblem::kNone};
  }
  if (kind == Whole::kNone) return Problem(NumberProblem::kNotANumber);
  if (!ToDouble(whole, value)) return Problem(NumberProblem::kOutOfRange);
  if (text.empty()) return AlertNumber{negative ? -value : value, NumberProblem::kNone};
  // The whole, blanks, then the fraction: 12 1/2.
  if (!IsAsciiBlank(text.front())) return Problem(NumberProblem::kNotANumber);
  text = TrimAsciiBlanks(text);
  std::string_view numerator = TakeDigits(text);
  if (numerator.empty() || !StartsWith(text, '/')) return Problem(NumberProblem::kNotANumber);
  return Fraction(numerator, text.substr(1), value, negative);
}

const char* NumberProblemText(NumberProblem problem) {
  switch (problem) {
    case NumberProblem::kNone: return "";
    case NumberProblem::kNotANumber: return "is no number";
    case NumberProblem::kZeroDenominator: return "divides by zero";
    case NumberProblem::kOutOfRange: return "is too large";
  }
  return "";
}

}  // namespace pw
