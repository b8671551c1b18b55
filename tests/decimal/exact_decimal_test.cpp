/*
 * Reads texts with ReadExactDecimal, each under one syntax, and compares the value through
 * ShortestDecimalText, so that a wrong digit anywhere shows as a different string. The syntaxes
 * other than the plain one each set a single member, so that a text refused under kPlain and taken
 * under another shows which member lets it through. A refusal is an empty optional, written as
 * nullptr in the table of cases. SignificantDigits is tested on values read in the same way.
 */
#include "decimal/exact_decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace pw {
namespace {

constexpr DecimalSyntax kPlain{};
constexpr DecimalSyntax kPercent{.percent = true};
constexpr DecimalSyntax kExponent{.exponent = true};
constexpr DecimalSyntax kPoint{.bareTrailingPoint = true};
constexpr DecimalSyntax kRounded{.inexactDecimals = 6};
// Zero is a number of decimals to round to, not a way to turn rounding off: 9 2/3 gives 10 here,
// while kPlain refuses 1/3.
constexpr DecimalSyntax kWhole{.inexactDecimals = 0};

TEST(ExactDecimalTest, EachSyntaxTakesItsTextsAndTheValueIsExact) {
  const struct {
    const char* text;
    DecimalSyntax syntax;
    const char* shortest;  // nullptr: no number
  } cases[] = {
      // What every syntax takes.
      {"12 1/2", kPlain, "12.5"},
      {" \t-1  1/8\t", kPlain, "-1.125"},
      {"12\t1/2", kPlain, "12.5"},
      {"1,234 1/2", kPlain, "1234.5"},
      {"5/4", kPlain, "1.25"},
      {"3/20", kPlain, "0.15"},
      {"0/7", kPlain, "0"},
      {"+1,234.50", kPlain, "1234.5"},
      {".5", kPlain, "0.5"},
      {"007", kPlain, "7"},
      {"-0", kPlain, "0"},
      {"-0 0/2", kPlain, "0"},
      {"123456789012345678/8", kPlain, "15432098626543209.75"},
      {"100000000000000000000000000000000000000001", kPlain,
       "100000000000000000000000000000000000000001"},
      // What none takes.
      {"", kPlain, nullptr},
      {"+", kPlain, nullptr},
      {".", kPoint, nullptr},
      {"+ 1", kPlain, nullptr},
      {"+-1", kPlain, nullptr},
      {"1/0", kRounded, nullptr},
      {"1/", kPlain, nullptr},
      {"/2", kPlain, nullptr},
      {"1,234/2", kPlain, nullptr},
      {"1 1,000/2", kPlain, nullptr},
      {"1 2 3/4", kPlain, nullptr},
      {"12 1/2 3", kPlain, nullptr},
      {"1,23", kPlain, nullptr},
      {"1234,567", kPlain, nullptr},
      {"12,5", kPlain, nullptr},
      {"1.2.3", kExponent, nullptr},
      {"1234567890123456789/2", kRounded, nullptr},  // a term beyond 18 digits
      {"0x10", kExponent, nullptr},
      {"inf", kExponent, nullptr},
      // A '%' at the end, for the syntax that takes one.
      {"+2.04%", kPlain, nullptr},
      {"+2.04%", kPercent, "2.04"},
      {"-1/8%", kPercent, "-0.125"},
      {"2.04%%", kPercent, nullptr},
      {"1 %", kPercent, nullptr},
      {"%5", kPercent, nullptr},
      // Exponents.
      {"1.5e3", kPlain, nullptr},
      {"1.5e3", kExponent, "1500"},
      {"25E-3", kExponent, "0.025"},
      {"-1.25e+2", kExponent, "-125"},
      {"1e401", kExponent, nullptr},
      {"1e", kExponent, nullptr},
      {"e5", kExponent, nullptr},
      // A point without decimals.
      {"5.", kPlain, nullptr},
      {"5.", kPoint, "5"},
      // A fraction without a finite decimal: none, or rounded half away
      // from zero.
      {"1/3", kPlain, nullptr},
      {"1/3", kRounded, "0.333333"},
      {"2/3", kRounded, "0.666667"},
      {"-1 1/3", kRounded, "-1.333333"},
      {"1/7", kRounded, "0.142857"},
      {"1 1/6", kWhole, "1"},
      {"1 1/2", kWhole, "1.5"},  // exact, so not rounded
      {"-1 2/3", kWhole, "-2"},
      {"999 999999/1000001", kRounded, "999.999998"},
      {"999 9999995/9999999", kRounded, "1000"},  // rounded up into the whole
      {"9 2/3", kWhole, "10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<ExactDecimal> value = ReadExactDecimal(c.text, c.syntax);
    if (c.shortest == nullptr) {
      // The text after << is evaluated only when the check fails, which is when value holds a
      // number, so an empty optional is not dereferenced here.
      EXPECT_FALSE(value.has_value()) << ShortestDecimalText(*value);
    } else {
      // ASSERT leaves the whole test at the first text wrongly refused, because the next line
      // needs a value to dereference.
      ASSERT_TRUE(value.has_value());
      EXPECT_EQ(ShortestDecimalText(*value), c.shortest);
    }
  }
  // The last exponent accepted, next to the refused 1e401 in the table. Its expected text, a 1 and
  // 400 zeros, is built rather than written out.
  EXPECT_EQ(ShortestDecimalText(*ReadExactDecimal("1e400", kExponent)),
            "1" + std::string(400, '0'));
}

TEST(ExactDecimalTest, SignificantDigitsLeaveOutTheLeadingZeros) {
  const struct {
    const char* text;
    // Zeros written at the end count and a zero has no digits at all: 12.50 gives 4, 0.0125 gives
    // 3. A fraction counts by its decimal value, so 1 1/2 is 1.5 and gives 2.
    std::size_t digits;
  } cases[] = {{"0", 0}, {"-0.000", 0}, {"007", 1}, {"0.0125", 3}, {"12.50", 4}, {"1 1/2", 2}};
  for (const auto& c : cases)
    EXPECT_EQ(SignificantDigits(*ReadExactDecimal(c.text, kPlain)), c.digits) << c.text;
}

}  // namespace
}  // namespace pw
