/*
 * Checks how numbers are read from the front of a text and written back with a decimal comma.
 * Reading is lenient: leading white space and trailing text are accepted, and a text with no
 * number gives 0. Integers outside the int range stop at its nearest end, while decimals overflow
 * to infinity.
 */
#include "portfolio/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace pw {
namespace {

TEST(DecimalText, ReadsLeadingNumbersAsTheCLibraryDoes) {
  struct IntCase {
    std::string text;
    int value;
    bool inRange;  // LeadingIntInRange gives the value, else nothing
  } ints[] = {
      {" -12x", -12, true},
      {"+7", 7, true},
      {"x1", 0, true},
      {"", 0, true},
      {"00000000000000000002147483647", std::numeric_limits<int>::max(), true},
      {"-2147483648", std::numeric_limits<int>::min(), true},
      {"2147483648", std::numeric_limits<int>::max(), false},
      {"-2147483649", std::numeric_limits<int>::min(), false},
      {"99999999999", std::numeric_limits<int>::max(), false},
      {"-99999999999", std::numeric_limits<int>::min(), false},
      {std::string(5000, '9'), std::numeric_limits<int>::max(), false},
  };
  for (const IntCase& c : ints) {
    EXPECT_EQ(LeadingInt(c.text), c.value) << c.text;
    EXPECT_EQ(LeadingIntInRange(c.text), c.inRange ? std::optional<int>(c.value) : std::nullopt)
        << c.text;
  }

  const double inf = std::numeric_limits<double>::infinity();
  // An infinity or NaN written as a word reads as 0, yet a number too large for a double becomes
  // infinite; hex stops after its first 0.
  struct DecimalCase {
    const char* text;
    double value;
  } decimals[] = {
      {"12.5abc", 12.5}, {"\t -0.5", -0.5}, {".5", 0.5},      {"12.", 12},   {"1e3", 1000},
      {"1e", 1},         {"2E-1x", 0.2},    {"inf", 0},       {"nan", 0},    {"0x10", 0},
      {"-", 0},          {"1e999", inf},    {"-1e999", -inf}, {"1e-999", 0},
  };
  for (const DecimalCase& c : decimals) EXPECT_EQ(LeadingDecimal(c.text), c.value) << c.text;

  // A comma counts as the decimal point, and reading stops at the second separator: in 1.234,5
  // that drops the comma and the 5, giving 1.234.
  EXPECT_EQ(CommaDecimal("12,5"), 12.5);
  EXPECT_EQ(CommaDecimal("1.234,5"), 1.234);
  EXPECT_EQ(CommaDecimal("1,2,3"), 1.2);
}

TEST(DecimalText, WritesFixedDecimalsWithADecimalComma) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {12.5, 3, "12,500"},
      {-1.25, 2, "-1,25"},
      {-0.004, 2, "-0,00"},
      {1.005, 2, "1,00"},  // a little below 1.005 in binary
      {0.125, 2, "0,12"},  // an exact tie rounds to even, as "%.2f"
      {1e20, 2, "100000000000000000000,00"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecimalCommaText(c.value, c.decimals), c.text) << c.text;
  // The largest double has 309 digits before the comma; the comma and two decimals make 3 more,
  // and none of them may be cut off.
  EXPECT_EQ(DecimalCommaText(std::numeric_limits<double>::max(), 2).size(), 309u + 3u);
}

}  // namespace
}  // namespace pw
