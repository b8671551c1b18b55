// Decimal numbers read exactly, by integer arithmetic on their digits:
// the one reading beneath the quotes' records and the price history, each
// of which chooses the texts it takes (DecimalSyntax). The same result in
// every locale; no floating point. Pure functions, any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pw {

// (negative ? -1 : 1) x digits x 10^-scale.
struct ExactDecimal {
  bool negative = false;
  std::string digits;  // decimal digits, at least one; may start with zeros
  int scale = 0;       // below zero after an exponent
};

// Every syntax takes, blanks and tabs around it left out,
//   [sign] whole [. digits]          12  -0.125  .5  1,234,500.25
//   [sign] [whole blanks] num/den    12 1/2  +1/4  -1 1/8  5/4
// where whole is digits, or 1 to 3 digits followed by groups of ",ddd",
// and num and den are plain digits, at most kMaxFractionTermDigits each,
// den not zero. What else it takes:
struct DecimalSyntax {
  bool exponent = false;           // 1.5e3, 25E-3, with |exponent| <= kMaxDecimalExponent
  bool bareTrailingPoint = false;  // 5.
  bool percent = false;            // one '%' at the end: +2.04%
  // A fraction whose value has no finite decimal (1/3): rounded to this
  // many decimals, half away from zero; below zero, no number.
  int inexactDecimals = -1;
};

inline constexpr int kMaxDecimalExponent = 400;
inline constexpr std::size_t kMaxFractionTermDigits = 18;

// The value of text under syntax; nothing when it is no number of that form.
std::optional<ExactDecimal> ReadExactDecimal(std::string_view text, const DecimalSyntax& syntax);

// The shortest text of value: no plus sign, no leading zeros, no trailing
// zeros after the point, no point without decimals; zero is "0".
std::string ShortestDecimalText(const ExactDecimal& value);

// The digits of value from its first that is not zero (0 for zero).
std::size_t SignificantDigits(const ExactDecimal& value);

}  // namespace pw
