// The strict number rule of the price alerts, held to a plain reading of
// its grammar (a regular expression and strtod) over random texts.
#include "alerts/alert_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>

namespace pw {
namespace {

// The value counts only where problem is kNone. The 0 in the refused rows is a filler that is not
// compared.
struct NumberCase {
  const char* text;
  double value;
  NumberProblem problem;
};

TEST(AlertNumberTest, DecimalsFractionsAndGroupedThousandsAsThePagesWriteThem) {
  const NumberCase cases[] = {
      {"150", 150, NumberProblem::kNone},
      {"151.25", 151.25, NumberProblem::kNone},
      {" -0.50\t", -0.5, NumberProblem::kNone},
      {"+2.04", 2.04, NumberProblem::kNone},
      {".5", 0.5, NumberProblem::kNone},
      {"-.5", -0.5, NumberProblem::kNone},
      {"12 1/2", 12.5, NumberProblem::kNone},
      {"12\t \t1/2", 12.5, NumberProblem::kNone},
      {"+1/4", 0.25, NumberProblem::kNone},
      {"-1 1/4", -1.25, NumberProblem::kNone},
      {"1/3", 1.0 / 3, NumberProblem::kNone},
      {"7 3/8", 7 + 3.0 / 8, NumberProblem::kNone},
      {"1,234,500", 1234500, NumberProblem::kNone},
      {"1,234.5", 1234.5, NumberProblem::kNone},
      {"1,234 1/2", 1234.5, NumberProblem::kNone},
      {"007", 7, NumberProblem::kNone},
      {"", 0, NumberProblem::kNotANumber},
      {"   ", 0, NumberProblem::kNotANumber},
      {"N/A", 0, NumberProblem::kNotANumber},
      {"--", 0, NumberProblem::kNotANumber},
      {"-", 0, NumberProblem::kNotANumber},
      {"12abc", 0, NumberProblem::kNotANumber},
      {"1e999", 0, NumberProblem::kNotANumber},
      {"1e5", 0, NumberProblem::kNotANumber},
      {"nan", 0, NumberProblem::kNotANumber},
      {"inf", 0, NumberProblem::kNotANumber},
      {"-inf", 0, NumberProblem::kNotANumber},
      {"0x10", 0, NumberProblem::kNotANumber},
      {"1,5", 0, NumberProblem::kNotANumber},  // a decimal comma is not read as 15
      {"1234,567", 0, NumberProblem::kNotANumber},
      {",123", 0, NumberProblem::kNotANumber},
      {"1,23,456", 0, NumberProblem::kNotANumber},
      {"12.", 0, NumberProblem::kNotANumber},
      {"1.2.3", 0, NumberProblem::kNotANumber},
      {"12.5 1/2", 0, NumberProblem::kNotANumber},
      {"12 1/2 3", 0, NumberProblem::kNotANumber},
      {"12 1/", 0, NumberProblem::kNotANumber},
      {"12 /2", 0, NumberProblem::kNotANumber},
      {"1 / 2", 0, NumberProblem::kNotANumber},
      {"1,234/5", 0, NumberProblem::kNotANumber},
      {"+-1", 0, NumberProblem::kNotANumber},
      {"5%", 0, NumberProblem::kNotANumber},
      {"1/0", 0, NumberProblem::kZeroDenominator},
      {"12 1/0", 0, NumberProblem::kZeroDenominator},
      {"12 0/00", 0, NumberProblem::kZeroDenominator},
  };
  for (const NumberCase& c : cases) {
    const AlertNumber n = ReadAlertNumber(c.text);
    // The text is streamed into the failure because the loop would otherwise not say which row
    // failed.
    EXPECT_EQ(n.problem, c.problem) << c.text;
    if (c.problem == NumberProblem::kNone) {
      // Doubles are compared exactly, not within a tolerance. 1/3 has to be the same double as 1.0
      // / 3, so the fraction must be divided as a whole rather than built from rounded steps.
      EXPECT_EQ(n.value, c.value) << c.text;
    }
  }
  // Beyond the range of double, in every place a part can stand.
  const std::string huge(400, '9');
  // 400 nines are far beyond the largest double, about 1.8e308. The four texts put them in a whole
  // number, before a decimal point, in a numerator and in a denominator. The last one shows why
  // each part needs its own check: 1 + 1/infinity is a finite 1, so a look at the result alone
  // would accept it.
  for (const std::string& text : {huge, huge + ".5", "1 " + huge + "/1", "1 1/" + huge + "0"}) {
    const AlertNumber n = ReadAlertNumber(text);
    EXPECT_EQ(n.problem, NumberProblem::kOutOfRange) << text.substr(0, 20);
  }
  // Tiny is fine: it is a number, just close to 0.
  EXPECT_TRUE(ReadAlertNumber("0." + std::string(400, '0') + "1").ok());
}

// The grammar written out once more as a regular expression, with the
// value computed as the rule states it.
AlertNumber Reference(const std::string& raw) {
  // Group 1 is the sign and group 2 a plain or grouped decimal. Otherwise group 3 is the optional
  // whole number, 4 the numerator and 5 the denominator. A comma must be followed by exactly three
  // digits, so 1,5 fails, and commas are not allowed in groups 4 and 5, so 1,234/5 fails. The
  // expression is static because it is costly to build and is used for 50,000 texts.
  static const std::regex kNumber(
      R"(^[ \t]*([+-]?)(?:((?:[0-9]+|[0-9]{1,3}(?:,[0-9]{3})+)?\.[0-9]+|[0-9]+|[0-9]{1,3}(?:,[0-9]{3})+)|(?:((?:[0-9]+|[0-9]{1,3}(?:,[0-9]{3})+))[ \t]+)?([0-9]+)/([0-9]+))[ \t]*$)");
  std::smatch m;
  if (!std::regex_match(raw, m, kNumber)) return {0, NumberProblem::kNotANumber};
  // The text is taken by value, so dropping the commas leaves the caller's string as it was.
  // 1,234,500 becomes 1234500, which strtod can read to its end.
  auto plain = [](std::string text) {
    std::erase(text, ',');
    return text;
  };
  // strtod sees only text the expression has already matched, so the nan, inf, hexadecimal and
  // exponent forms it would take never reach it. On overflow it returns an infinity, which makes
  // this false; a tiny number that rounds to 0 still passes.
  auto value = [&](const std::string& text, double& out) {
    out = std::strtod(plain(text).c_str(), nullptr);
    return std::isfinite(out) && !(out == HUGE_VAL);
  };
  double result = 0;
  if (m[2].matched) {
    if (!value(m[2].str(), result)) return {0, NumberProblem::kOutOfRange};
  } else {
    double whole = 0, num = 0, den = 0;
    // The parts are checked for range before the denominator is checked for 0. A text with both
    // faults is therefore out of range, and the reader under test has to rank them the same way.
    if (m[3].matched && !value(m[3].str(), whole)) return {0, NumberProblem::kOutOfRange};
    if (!value(m[4].str(), num) || !value(m[5].str(), den)) return {0, NumberProblem::kOutOfRange};
    // The value is tested, not the text, so 0/00 is a division by zero just as 1/0 is.
    if (den == 0) return {0, NumberProblem::kZeroDenominator};
    result = whole + num / den;
    if (!std::isfinite(result)) return {0, NumberProblem::kOutOfRange};
  }
  // The sign covers whole number and fraction together: -1 1/4 is -(1 + 0.25) = -1.25, not -1 +
  // 0.25 = -0.75.
  return {m[1].str() == "-" ? -result : result, NumberProblem::kNone};
}

TEST(AlertNumberTest, AgreesWithThePlainReadingOfItsGrammarOverRandomTexts) {
  // The seed is fixed and the numbers are cut down with %, not with a library distribution, so the
  // same texts come up on every platform and a failure can be repeated.
  std::mt19937 rng(1998);
  // 40 of the 51 characters are digits. With an even mix, few texts would be numbers and the
  // values would hardly be compared.
  const std::string alphabet = "0123456789012345678901234567890123456789 \t,./+-e%aN";
  int numbers = 0;
  for (int i = 0; i < 50000; ++i) {
    std::string text;
    // 0 to 13 characters, so the empty text is included. No text this short can overflow a double,
    // which leaves the range to the fixed cases above.
    const std::size_t length = rng() % 14;
    for (std::size_t k = 0; k < length; ++k) text += alphabet[rng() % alphabet.size()];
    const AlertNumber ours = ReadAlertNumber(text);
    const AlertNumber reference = Reference(text);
    ASSERT_EQ(ours.problem, reference.problem) << '"' << text << '"';
    if (ours.ok()) {
      ASSERT_EQ(ours.value, reference.value) << '"' << text << '"';
      ++numbers;
    }
  }
  // The texts reach both sides of the rule.
  EXPECT_GT(numbers, 2000);
}

}  // namespace
}  // namespace pw
