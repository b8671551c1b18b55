/*
 * Checks DecimalNumber, which turns the text of a number into its shortest exact decimal form, or
 * into no value when there is none. A fixed table pins the accepted spellings and the refusals, a
 * second test covers the exponent limits, and a random test compares mixed fractions with a
 * separate calculation in integers. Results are compared as text, so a stray zero or sign counts
 * as a failure.
 */
#include "records/decimal_number.h"

#include <gtest/gtest.h>

#include <random>

namespace pw {
namespace {

// A percent sign is dropped without dividing, so "+2.04%" gives 2.04. A fraction counts only if
// its decimal ends: 15/16 is 0.9375, while 1/3 has no exact form and is refused. Commas must
// separate full groups of three, and are not accepted inside a fraction.
TEST(DecimalNumberTest, TheShortestExactDecimalOfEachCell) {
  // The literal holding \xa0 is split in two because a hex escape would otherwise take in the
  // zeros after it.
  const struct {
    const char* text;
    const char* number;  // nullptr: no number
  } cases[] = {
      // The quotes table's cells.
      {"12 1/2", "12.5"},
      {"+1/4", "0.25"},
      {"-1/8", "-0.125"},
      {"+2.04%", "2.04"},
      {"+4.00%", "4"},
      {"1,234,500", "1234500"},
      {"-0.75%", "-0.75"},
      {"112 15/16", "112.9375"},
      {"3 1/64", "3.015625"},
      {"  21 1/4 ", "21.25"},
      {"\t7\t", "7"},
      // Answers' literals.
      {"12.50", "12.5"},
      {"0.375", "0.375"},
      {".5", "0.5"},
      {"5.", "5"},
      {"007", "7"},
      {"1.5e3", "1500"},
      {"25E-3", "0.025"},
      {"-1.25e+2", "-125"},
      {"1e-3", "0.001"},
      {"1,234.5", "1234.5"},
      {"1,234 1/2", "1234.5"},
      {"5/4", "1.25"},
      {"2/5", "0.4"},
      {"3/20", "0.15"},
      {"0/7", "0"},
      // Zero has no sign.
      {"-0", "0"},
      {"+0.00%", "0"},
      {"-0 0/2", "0"},
      // No number.
      {"", nullptr},
      {"  ", nullptr},
      {"N/A", nullptr},
      {"+", nullptr},
      {"%", nullptr},
      {".", nullptr},
      {"e5", nullptr},
      {"1/3", nullptr},
      {"1 2/3", nullptr},
      {"1/0", nullptr},
      {"1/", nullptr},
      {"/2", nullptr},
      {"1 1/2 x", nullptr},
      {"12,5", nullptr},
      {"1234,567", nullptr},
      {"1,23", nullptr},
      {"1,2345", nullptr},
      {"++1", nullptr},
      {"+-1", nullptr},
      {"1 %", nullptr},
      {"%5", nullptr},
      {"1e", nullptr},
      {"1e+", nullptr},
      {"1e401", nullptr},
      {"1e9999", nullptr},
      {"inf", nullptr},
      {"nan", nullptr},
      {"0x10", nullptr},
      {"1.2.3", nullptr},
      {"1,234/2", nullptr},
      {"1 1,000/2", nullptr},
      {"12 1/2 1/2", nullptr},
      {"4:01PM", nullptr},
      {"1\xa0"
       "000",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<std::string> number = DecimalNumber(c.text);
    // The streamed *number is evaluated only when the expectation fails, and then a value is
    // present.
    if (c.number == nullptr)
      EXPECT_FALSE(number.has_value()) << *number;
    else
      EXPECT_EQ(number.value_or("(none)"), c.number);
  }
}

// The limit is 400 either way; the table above refuses 1e401. 1048576 is 2 to the power 20, so its
// inverse needs exactly 20 decimals.
TEST(DecimalNumberTest, ExponentsAtTheLimitAreWrittenOut) {
  EXPECT_EQ(DecimalNumber("1e400"), "1" + std::string(400, '0'));
  EXPECT_EQ(DecimalNumber("1e-400"), "0." + std::string(399, '0') + "1");
  // A denominator of many twos still ends, exactly.
  EXPECT_EQ(DecimalNumber("1/1048576"), "0.00000095367431640625");
}

// The reference: (whole x d + n) x 10^k / d in 64-bit integers, written
// with k decimals, the trailing zeros dropped.
std::string ReferenceMixed(std::uint64_t whole, std::uint64_t n, std::uint64_t d, int k,
                           bool negative) {
  // For 3 1/64 with k = 6 this is 193, scaled to 193000000, divided to 3015625 and written as
  // 3.015625. Scaling comes before the division so that nothing is cut off, provided d divides
  // 10^k.
  std::uint64_t scaled = whole * d + n;
  for (int i = 0; i < k; ++i) scaled *= 10;
  scaled /= d;
  std::string digits;
  for (; scaled != 0; scaled /= 10) digits.insert(digits.begin(), char('0' + int(scaled % 10)));
  if (digits.empty()) return "0";
  // Values below one need leading zeros before the point can go in: 1/64 gives 15625, padded to
  // 0015625 and then 0.015625.
  if (digits.size() <= std::size_t(k)) digits.insert(0, std::size_t(k) + 1 - digits.size(), '0');
  digits.insert(digits.size() - std::size_t(k), ".");
  // The point is already in place, so this stops there at the latest and keeps the zeros of the
  // whole part: 10.000 becomes "10." and then "10".
  digits.erase(digits.find_last_not_of('0') + 1);
  if (digits.back() == '.') digits.pop_back();
  return negative ? "-" + digits : digits;
}

// 1234567 as "1,234,567".
std::string Grouped(std::uint64_t value) {
  std::string digits = std::to_string(value);
  // Working from the right keeps the positions still to come unchanged by commas already inserted.
  for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
  return digits;
}

TEST(DecimalNumberTest, MixedFractionsAgreeWithIntegerArithmetic) {
  // A fixed seed gives the same numbers on each run, so a failure can be repeated.
  std::mt19937_64 random(20270101);
  for (int i = 0; i < 20000; ++i) {
    // Small enough that the reference's sums fit 64 bits.
    const int twos = int(random() % 7);
    // With at most six twos and six fives, d is at most 1000000, and the scaled sum stays near
    // 10^18.
    const int fives = int(random() % 7);
    std::uint64_t d = 1;
    for (int t = 0; t < twos; ++t) d *= 2;
    for (int f = 0; f < fives; ++f) d *= 5;
    // n may reach 2d - 1, so improper fractions are tried as well.
    const std::uint64_t n = random() % (2 * d);
    const std::uint64_t whole = random() % 1000000;
    const bool negative = random() % 2 == 0;
    const bool withWhole = random() % 4 != 0;
    const std::string text = std::string(negative       ? "-"
                                         : random() % 2 ? "+"
                                                        : "") +
                             (withWhole ? Grouped(whole) + " " : "") + std::to_string(n) + "/" +
                             std::to_string(d) + (random() % 3 == 0 ? "%" : "");
    SCOPED_TRACE(text);
    const bool zero = (withWhole ? whole : 0) == 0 && n == 0;
    // The larger of the two counts is the number of decimals needed: d = 40 has three twos and one
    // five, and divides 10^3.
    ASSERT_EQ(DecimalNumber(text), ReferenceMixed(withWhole ? whole : 0, n, d,
                                                  std::max(twos, fives), negative && !zero));
  }
}

}  // namespace
}  // namespace pw
