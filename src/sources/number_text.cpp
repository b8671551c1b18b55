/*
 * Computes differences and percentages of numbers written as text, in decimal and without binary
 * rounding where they fit. Split checks the form, ExactOf turns it into an integer mantissa and a
 * scale, and the Signed functions work on those integers, round with DivideRounded and let Format
 * print the sign and places. Operands that ExactOf or Small turns away go through long double and
 * FormatDouble instead.
 */
#include "sources/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/ascii.h"

namespace pw {

namespace {

// GCC's and clang's 128-bit integer: room for the exact sums below.
__extension__ typedef __int128 Int;

// Room enough for any sum below: mantissas stay under 10^36.
constexpr int kMaxDigits = 34;
constexpr int kMaxScale = 30;

// whole and fraction point into the text given to Split, so they hold only while it lives.
struct Parts {
  bool negative = false;
  std::string_view whole;
  std::string_view fraction;
  long exponent = 0;
};

std::size_t Digits(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsAsciiDigit(text[end])) ++end;
  return end - at;
}

// Needs a digit on at least one side of the point: "5." and ".5" pass, a lone point does not.
// Anything left over after the exponent refuses the text.
std::optional<Parts> Split(std::string_view text) {
  text = TrimAsciiBlanks(text);
  Parts parts;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) parts.negative = text[i++] == '-';
  const std::size_t whole = Digits(text, i);
  parts.whole = text.substr(i, whole);
  i += whole;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fraction = Digits(text, ++i);
    parts.fraction = text.substr(i, fraction);
    i += fraction;
  }
  if (parts.whole.empty() && parts.fraction.empty()) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digits = Digits(text, i);
    if (digits == 0) return std::nullopt;
    // Beyond any exponent a double holds; clamped so it cannot overflow.
    long e = 0;
    for (std::size_t k = i; k < i + digits; ++k) e = std::min(e * 10 + (text[k] - '0'), 100000L);
    parts.exponent = negative ? -e : e;
    i += digits;
  }
  if (i != text.size()) return std::nullopt;
  return parts;
}

// A number as mantissa x 10^-scale, when it fits exactly.
struct Exact {
  Int mantissa = 0;
  int scale = 0;
};

Int Pow10(int n) {
  Int p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// "-1.5e3" gives the digits 15 and scale 1 - 3 = -2, which becomes mantissa -1500 at scale 0.
// Leading zeros do not count towards kMaxDigits.
std::optional<Exact> ExactOf(std::string_view text) {
  const std::optional<Parts> parts = Split(text);
  if (!parts) return std::nullopt;
  std::string digits(parts->whole);
  digits.append(parts->fraction);
  const std::size_t first = digits.find_first_not_of('0');
  const std::size_t significant = first == std::string::npos ? 0 : digits.size() - first;
  long scale = static_cast<long>(parts->fraction.size()) - parts->exponent;
  // Comes before the limits, so a zero with a huge exponent is still exact; its minus sign is
  // lost.
  if (significant == 0) return Exact{};
  // A negative scale appends zeros, and these count as digits too: 12e32 just fits in 34, 12e33
  // does not.
  if (significant > kMaxDigits || scale > kMaxScale ||
      scale < -(kMaxDigits - static_cast<long>(significant)))
    return std::nullopt;
  Exact e;
  for (std::size_t k = first; k < digits.size(); ++k)
    e.mantissa = e.mantissa * 10 + (digits[k] - '0');
  if (scale < 0) {
    e.mantissa *= Pow10(static_cast<int>(-scale));
    scale = 0;
  }
  e.scale = static_cast<int>(scale);
  if (parts->negative) e.mantissa = -e.mantissa;
  return e;
}

// value / 10^shift, rounded half away from zero.
Int DivideRounded(Int value, Int divisor) {
  const bool negative = (value < 0) != (divisor < 0);
  Int a = value < 0 ? -value : value;
  const Int b = divisor < 0 ? -divisor : divisor;
  Int q = a / b;
  // For -25 / 10, a is 25 and q is 2; the rest 5 doubled reaches 10, so q becomes 3 and the result
  // -3.
  if ((a % b) * 2 >= b) ++q;
  return negative ? -q : q;
}

// mantissa x 10^-scale with decimals places, its sign, "+" for zero.
std::string Format(Int mantissa, int decimals) {
  const bool negative = mantissa < 0;
  Int a = negative ? -mantissa : mantissa;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(a % 10)));
    a /= 10;
  } while (a > 0);
  // Leaves one digit before the point: 5 with 2 decimals becomes "005", then "+0.05".
  if (digits.size() <= static_cast<std::size_t>(decimals))
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  if (decimals > 0) digits.insert(digits.end() - decimals, '.');
  digits.insert(digits.begin(), negative ? '-' : '+');
  return digits;
}

Int Rescaled(const Exact& e, int scale) {
  return scale >= e.scale ? e.mantissa * Pow10(scale - e.scale)
                          : DivideRounded(e.mantissa, Pow10(e.scale - scale));
}

// Beyond what Exact holds: the double's value, printed.
std::string FormatDouble(long double value, int decimals) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%+.*Lf", decimals, value);
  std::string text = buffer;
  // A negative value that rounds to zero gets the plus sign Format gives it, so "-0.00" becomes
  // "+0.00".
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text[0] = '+';
  return text;
}

// Small enough that the sums below stay inside Int: every mantissa they
// make is below 10^36.
bool Small(const Exact& e) {
  const Int limit = Pow10(18);
  return e.mantissa < limit && e.mantissa > -limit && e.scale <= 16;
}

long double DoubleOf(std::string_view text) {
  return std::strtold(std::string(TrimAsciiBlanks(text)).c_str(), nullptr);
}

}  // namespace

bool IsNumberText(std::string_view text) {
  if (!Split(text)) return false;
  // "1e999" has the form of a number but overflows a double, so it is refused.
  return std::isfinite(std::strtod(std::string(TrimAsciiBlanks(text)).c_str(), nullptr));
}

int DecimalsOf(std::string_view text) {
  const std::optional<Parts> parts = Split(text);
  if (!parts) return 0;
  // "1.25e-3" has 2 + 3 = 5 decimals; "1e3" comes to -3 and is raised to 0.
  const long decimals = static_cast<long>(parts->fraction.size()) - parts->exponent;
  return static_cast<int>(std::clamp(decimals, 0L, 100L));
}

std::string SignedDifference(std::string_view a, std::string_view b, int decimals) {
  const std::optional<Exact> x = ExactOf(a);
  const std::optional<Exact> y = ExactOf(b);
  if (x && y && Small(*x) && Small(*y) && decimals <= 16) {
    // The finest scale of the three, so neither operand is rounded before the subtraction: 101.5 -
    // 100.25 at 2 decimals is 10150 - 10025 = 125, or "+1.25".
    const int scale = std::max({x->scale, y->scale, decimals});
    const Int difference = Rescaled(*x, scale) - Rescaled(*y, scale);
    return Format(DivideRounded(difference, Pow10(scale - decimals)), decimals);
  }
  return FormatDouble(DoubleOf(a) - DoubleOf(b), decimals);
}

std::string SignedPercent(std::string_view value) {
  if (const std::optional<Exact> x = ExactOf(value); x && Small(*x))
    return Format(Rescaled(*x, 2), 2) + "%";
  return FormatDouble(DoubleOf(value), 2) + "%";
}

std::optional<std::string> SignedRatioPercent(std::string_view change, std::string_view base) {
  const std::optional<Exact> c = ExactOf(change);
  const std::optional<Exact> b = ExactOf(base);
  if (c && b && Small(*c) && Small(*b)) {
    if (b->mantissa == 0) return std::nullopt;
    // 100 x c / b at 2 places: c x 10^(4 + b.scale) / (b x 10^c.scale).
    const Int numerator = c->mantissa * Pow10(4 + b->scale);
    // A change of 1.5 on 200 gives 150000 / 2000 = 75, printed as "+0.75%". Within Small's limits
    // the numerator stays under 10^38, which the 128-bit integer holds.
    const Int denominator = b->mantissa * Pow10(c->scale);
    return Format(DivideRounded(numerator, denominator), 2) + "%";
  }
  const long double divisor = DoubleOf(base);
  if (divisor == 0) return std::nullopt;
  return FormatDouble(100 * DoubleOf(change) / divisor, 2) + "%";
}

bool IsPositive(std::string_view text) {
  if (const std::optional<Exact> x = ExactOf(text)) return x->mantissa > 0;
  return DoubleOf(text) > 0;
}

}  // namespace pw
