/*
 * Checks the change from numbers as a quote page shows them, with fractions, signs, separators and
 * percents, to the plain decimals kept in the history. A table worked by hand covers the accepted
 * and refused forms, and random fractions are compared with a second calculation in integers.
 * IsStoredDecimal and StoredDecimalValue are tested on the stored form, both on results of
 * QuoteNumberText and by themselves.
 */
#include "history/quote_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace pw {
namespace {

struct NumberCase {
  const char* text;
  NumberColumn column;
  const char* expected;  // nullptr: not a number
};

constexpr NumberColumn kPlain = NumberColumn::kPlain;
constexpr NumberColumn kPercent = NumberColumn::kPercent;

// Worked by hand: a fraction n/2^k is n * 5^k / 10^k.
const NumberCase kCases[] = {
    {"12 1/2", kPlain, "12.5"},
    {"13", kPlain, "13"},
    {"+1/4", kPlain, "0.25"},
    {"-1/8", kPlain, "-0.125"},
    {"-1 1/8", kPlain, "-1.125"},
    {"7 15/16", kPlain, "7.9375"},
    {"101 3/32", kPlain, "101.09375"},
    {"0 1/256", kPlain, "0.00390625"},
    {"12  1/2", kPlain, "12.5"},
    {" \t12 1/2  ", kPlain, "12.5"},
    {"2/4", kPlain, "0.5"},
    {"5/4", kPlain, "1.25"},
    {"3/10", kPlain, "0.3"},
    {"1/3", kPlain, "0.333333"},
    {"2/3", kPlain, "0.666667"},
    {"-1 1/3", kPlain, "-1.333333"},
    {"1/7", kPlain, "0.142857"},
    {"+2.04%", kPercent, "2.04"},
    {"+4.00%", kPercent, "4"},
    {"-0.50%", kPercent, "-0.5"},
    {"2.04", kPercent, "2.04"},
    {"+0.00%", kPercent, "0"},
    {"-0", kPlain, "0"},
    {"-0 0/8", kPlain, "0"},
    {"1,234,500", kPlain, "1234500"},
    {"1,234.50", kPlain, "1234.5"},
    {"999", kPlain, "999"},
    {"007", kPlain, "7"},
    {".5", kPlain, "0.5"},
    {"12.375", kPlain, "12.375"},
    {"0.000", kPlain, "0"},
    {"123456789012345678901234567890.125", kPlain, "123456789012345678901234567890.125"},
    // Not numbers: nothing is guessed.
    {"N/A", kPlain, nullptr},
    {"", kPlain, nullptr},
    {"+", kPlain, nullptr},
    {"%", kPercent, nullptr},
    {"2.04%", kPlain, nullptr},
    {"2.04%%", kPercent, nullptr},
    {"12 1/0", kPlain, nullptr},
    {"12 abc", kPlain, nullptr},
    {"12 1/2 3", kPlain, nullptr},
    {"1/2/3", kPlain, nullptr},
    {"12.5 1/2", kPlain, nullptr},
    {"1,23", kPlain, nullptr},
    {"1,2345", kPlain, nullptr},
    {",123", kPlain, nullptr},
    {"1234,567", kPlain, nullptr},
    {"12.", kPlain, nullptr},
    {"1.2.3", kPlain, nullptr},
    {"1e5", kPlain, nullptr},
    {"inf", kPlain, nullptr},
    {"nan", kPlain, nullptr},
    {"0x10", kPlain, nullptr},
    {"+-1", kPlain, nullptr},
    {"+ 1", kPlain, nullptr},
    {"12,5", kPlain, nullptr},
    {"1234567890123456789012345678901234567", kPlain, nullptr},
    {"1/1267650600228229401496703205376", kPlain, nullptr},  // 2^100 below the line
};

TEST(QuoteNumberText, FractionsSignsSeparatorsAndPercentsAsTheirExactDecimals) {
  // Fractions over a power of two come out exact, such as 1/256 with its eight decimals. Those
  // without a finite decimal are rounded to six places, so 2/3 gives 0.666667.
  for (const NumberCase& c : kCases) {
    SCOPED_TRACE(c.text);
    const std::optional<std::string> got = QuoteNumberText(c.text, c.column);
    if (c.expected) {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(*got, c.expected);
      // Whatever QuoteNumberText returns must pass the check for the stored form, or the history
      // could not read back its own records.
      EXPECT_TRUE(IsStoredDecimal(*got));
    } else {
      EXPECT_FALSE(got.has_value()) << *got;
    }
  }
}

// The reference: whole + n / 2^k, in 64-bit integers, as k decimals of
// (whole * 2^k + n) * 5^k with the zeros at the end taken off.
std::string ReferenceText(bool negative, std::uint64_t whole, std::uint64_t n, int k) {
  std::uint64_t five = 1;
  for (int i = 0; i < k; ++i) five *= 5;
  // For 12 1/2, k is 1 and this is (12 * 2 + 1) * 5 = 125, read with one decimal as 12.5. With
  // whole below 100000 and k up to 10 it stays near 10^15, well within 64 bits.
  const std::uint64_t digits = ((whole << k) + n) * five;
  std::string text = std::to_string(digits);
  // Zeros in front make room for a digit before the point. 1/256 gives 390625 with k 8; padded to
  // nine digits it is 000390625, which becomes 0.00390625.
  if (static_cast<int>(text.size()) <= k)
    text.insert(0, static_cast<std::size_t>(k + 1) - text.size(), '0');
  // The point goes in even when k is 0. It stops the loop below from taking zeros off a whole
  // number: 100 becomes "100." and then 100 again.
  text.insert(text.size() - static_cast<std::size_t>(k), ".");
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  // Zero has no sign, so -0/8 is written as 0.
  return negative && text != "0" ? "-" + text : text;
}

TEST(QuoteNumberText, EveryFractionOfAPowerOfTwoAgreesWithTheIntegerReference) {
  std::mt19937 rng(1998);
  for (int i = 0; i < 20000; ++i) {
    const int k = static_cast<int>(rng() % 11);  // halves up to 1024ths
    const std::uint64_t whole = rng() % 100000;
    // The numerator runs up to just under twice the denominator, so improper fractions such as 5/4
    // come up as well.
    const std::uint64_t n = rng() % ((1u << k) * 2);
    const bool negative = rng() % 2 == 0;
    std::string text = negative ? "-" : (rng() % 2 ? "+" : "");
    // A whole part of 0 is written only some of the time, so both 1/4 and 0 1/4 are tried.
    if (whole > 0 || rng() % 2) text += std::to_string(whole) + " ";
    text += std::to_string(n) + "/" + std::to_string(1u << k);
    SCOPED_TRACE(text);
    const std::optional<std::string> got = QuoteNumberText(text, NumberColumn::kPlain);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, ReferenceText(negative, whole, n, k));
    // Fractions over a power of two in this range are exact in a double, so the expected value
    // brings no rounding of its own.
    EXPECT_DOUBLE_EQ(StoredDecimalValue(*got),
                     (negative ? -1.0 : 1.0) *
                         (static_cast<double>(whole) + static_cast<double>(n) / (1u << k)));
  }
}

TEST(StoredDecimal, OnlyTheFormTheHistoryWrites) {
  for (const char* good : {"0", "-1", "12.5", "0.000", "-0.125", "1234500"})
    EXPECT_TRUE(IsStoredDecimal(good)) << good;
  // Some of these, such as .5 and 1,000, are fine as input to QuoteNumberText but not as stored
  // text, which needs a digit before the point and has no separators.
  for (const char* bad : {"", "-", "+1", "1.", ".5", "1,000", "1e5", " 1", "1 ", "--1", "1.2.3"})
    EXPECT_FALSE(IsStoredDecimal(bad)) << bad;
  EXPECT_DOUBLE_EQ(StoredDecimalValue("-0.125"), -0.125);
}

}  // namespace
}  // namespace pw
