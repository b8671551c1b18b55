/*
 * Turns the text of a number into decimal digits and a scale, and such a value back into its
 * shortest text. ReadExactDecimal strips blanks, sign and percent sign, then sends text with a
 * slash to MixedValue and the rest to PointValue; both answer nothing when a byte does not fit,
 * and the sign is set last, on the finished value. Digits stay in strings, so a whole part longer
 * than a machine integer is kept exactly; MultiplyBy and Sum do the arithmetic on them.
 */
#include "decimal/exact_decimal.h"

#include <algorithm>
#include <cstdint>

#include "platform/ascii.h"

namespace pw {

namespace {

__extension__ using Wide = unsigned __int128;

std::size_t LeadingDigits(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && IsAsciiDigit(text[n])) ++n;
  return n;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && LeadingDigits(text) == text.size();
}

// Whole digits at the front of text, plain or 1 to 3 of them followed by
// groups of ",ddd"; into digits without the commas. The bytes taken.
std::size_t WholeDigits(std::string_view text, std::string& digits) {
  std::size_t taken = LeadingDigits(text);
  digits.assign(text.substr(0, taken));
  if (taken == 0 || taken > 3) return taken;
  // Exactly three digits must follow each comma. "1,234,500" is taken as 1, then 5, then 9 bytes;
  // "1,2345" stops after the 1, and the callers refuse what is left.
  while (taken + 4 <= text.size() && text[taken] == ',' &&
         LeadingDigits(text.substr(taken + 1)) == 3) {
    digits.append(text.substr(taken + 1, 3));
    taken += 4;
  }
  return taken;
}

void MultiplyBy(std::string& digits, unsigned factor) {
  unsigned carry = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    const unsigned product = static_cast<unsigned>(*it - '0') * factor + carry;
    *it = static_cast<char>('0' + product % 10);
    carry = product / 10;
  }
  for (; carry != 0; carry /= 10)
    digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
}

// Adds column by column from the last digits. a is padded to at least the length of b, so the loop
// over a reaches all of b; a column is at most 9 + 9 + 1, so the last carry is 0 or 1.
std::string Sum(std::string a, const std::string& b) {
  if (a.size() < b.size()) a.insert(0, b.size() - a.size(), '0');
  unsigned carry = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::size_t k = a.size() - 1 - i;
    unsigned d = static_cast<unsigned>(a[k] - '0') + carry;
    if (i < b.size()) d += static_cast<unsigned>(b[b.size() - 1 - i] - '0');
    a[k] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  if (carry != 0) a.insert(a.begin(), '1');
  return a;
}

// value as exactly `width` digits, zeros in front. REQUIRES: it fits.
std::string PaddedDigits(Wide value, int width) {
  std::string digits(static_cast<std::size_t>(width), '0');
  for (auto it = digits.rbegin(); it != digits.rend(); ++it, value /= 10)
    *it = static_cast<char>('0' + static_cast<int>(value % 10));
  return digits;
}

// whole + n/d as digits x 10^-scale: exact when d is 2^a x 5^b (N x
// 2^(k-a) x 5^(k-b) / 10^k, k the larger of a and b), else rounded to
// syntax.inexactDecimals.
std::optional<ExactDecimal> FractionValue(std::string whole, std::uint64_t n, std::uint64_t d,
                                          const DecimalSyntax& syntax) {
  if (whole.empty()) whole.push_back('0');
  if (n == 0) return ExactDecimal{false, std::move(whole), 0};
  int twos = 0, fives = 0;
  std::uint64_t rest = d;
  // d must not be zero, or this loop would not end; MixedValue has refused that.
  for (; rest % 2 == 0; rest /= 2) ++twos;
  for (; rest % 5 == 0; rest /= 5) ++fives;
  // Only 2s and 5s divide d, so n/d ends. For 12 1/2 the scale is 1, n becomes 1 x 5 = "5", whole
  // becomes "120", and the sum "125" at scale 1 is 12.5.
  if (rest == 1) {
    ExactDecimal value{false, std::to_string(n), std::max(twos, fives)};
    for (int i = twos; i < value.scale; ++i) MultiplyBy(value.digits, 2);
    for (int i = fives; i < value.scale; ++i) MultiplyBy(value.digits, 5);
    whole.append(static_cast<std::size_t>(value.scale), '0');
    value.digits = Sum(std::move(whole), value.digits);
    return value;
  }
  const int k = syntax.inexactDecimals;
  if (k < 0 || k > 18) return std::nullopt;
  Wide unit = 1;
  for (int i = 0; i < k; ++i) unit *= 10;
  // Below 10^18 x 10^18: the 128 bits hold it.
  const Wide scaled = static_cast<Wide>(n % d) * unit;
  Wide part = scaled / d;
  // Half or more rounds up. The sign is set later, so this is away from zero for negative numbers
  // too: 2/3 to two decimals is 200 / 3 = 66, remainder 2, so 67.
  if ((scaled % d) * 2 >= d) ++part;
  std::uint64_t carry = n / d;
  // Rounding can fill the decimals: 2999/3000 to two decimals gives 99, rounded to 100, which is
  // unit, so 1 is carried into the whole part and the result is "100" at scale 2.
  if (part == unit) {
    ++carry;
    part = 0;
  }
  whole = Sum(std::move(whole), std::to_string(carry));
  return ExactDecimal{false, whole + PaddedDigits(part, k), k};
}

// The length limit comes before the conversion: 18 digits stay below 10^18, so std::stoull cannot
// overflow and throw.
std::optional<std::uint64_t> Term(std::string_view digits) {
  if (!AllDigits(digits) || digits.size() > kMaxFractionTermDigits) return std::nullopt;
  return std::stoull(std::string(digits));
}

// [whole blanks] num/den.
std::optional<ExactDecimal> MixedValue(std::string_view body, const DecimalSyntax& syntax) {
  // The last blank parts whole from fraction, so "1 / 2" is refused: what stands before that blank
  // is "1 /", not whole digits alone.
  const std::size_t blank = body.find_last_of(" \t");
  std::string whole;
  if (blank != std::string_view::npos) {
    const std::string_view part = TrimAsciiBlanks(body.substr(0, blank));
    if (part.empty() || WholeDigits(part, whole) != part.size()) return std::nullopt;
    body.remove_prefix(blank + 1);
  }
  const std::size_t slash = body.find('/');
  const std::optional<std::uint64_t> n = Term(body.substr(0, slash));
  const std::optional<std::uint64_t> d = Term(body.substr(slash + 1));
  if (!n || !d || *d == 0) return std::nullopt;
  return FractionValue(std::move(whole), *n, *d, syntax);
}

// A signed exponent of at most three digits, the whole of text.
std::optional<int> Exponent(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (!AllDigits(text) || text.size() > 3) return std::nullopt;
  const int exponent = std::stoi(std::string(text));
  if (exponent > kMaxDecimalExponent) return std::nullopt;
  return negative ? -exponent : exponent;
}

// whole [. digits] [exponent].
std::optional<ExactDecimal> PointValue(std::string_view body, const DecimalSyntax& syntax) {
  ExactDecimal value;
  std::string_view rest = body.substr(WholeDigits(body, value.digits));
  if (!rest.empty() && rest.front() == '.') {
    const std::size_t decimals = LeadingDigits(rest.substr(1));
    if (decimals == 0 && (!syntax.bareTrailingPoint || value.digits.empty())) return std::nullopt;
    value.digits.append(rest.substr(1, decimals));
    value.scale = static_cast<int>(decimals);
    rest.remove_prefix(1 + decimals);
  }
  if (value.digits.empty()) return std::nullopt;
  if (syntax.exponent && !rest.empty() && (rest.front() == 'e' || rest.front() == 'E')) {
    const std::optional<int> exponent = Exponent(rest.substr(1));
    if (!exponent) return std::nullopt;
    // An exponent only moves the point: "1.5e3" has digits "15" and scale 1 - 3 = -2, "25E-3"
    // digits "25" and scale 3.
    value.scale -= *exponent;
    rest = {};
  }
  if (!rest.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ExactDecimal> ReadExactDecimal(std::string_view text, const DecimalSyntax& syntax) {
  text = TrimAsciiBlanks(text);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  // The percent sign is dropped without dividing: "+2.04%" reads as 2.04.
  if (syntax.percent && !text.empty() && text.back() == '%') text.remove_suffix(1);
  // Refuses a blank after the sign or before the percent sign, as in "- 5" and "5 %".
  if (text.empty() || IsAsciiBlank(text.front()) || IsAsciiBlank(text.back())) return std::nullopt;
  std::optional<ExactDecimal> value = text.find('/') != std::string_view::npos
                                          ? MixedValue(text, syntax)
                                          : PointValue(text, syntax);
  if (value) value->negative = negative;
  return value;
}

std::string ShortestDecimalText(const ExactDecimal& value) {
  std::string digits = value.digits;
  int scale = value.scale;
  if (scale < 0) {
    digits.append(static_cast<std::size_t>(-scale), '0');
    scale = 0;
  }
  const auto point = static_cast<std::size_t>(scale);
  // For all zeros the search gives npos, which min turns into the whole length, so digits ends
  // empty; returning "0" then also drops the sign of "-0".
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) return "0";
  // Keeps one zero before the point: "25" at scale 3 gets 3 + 1 - 2 = 2 zeros, and "0025" splits
  // into "0" and "025".
  if (digits.size() <= point) digits.insert(0, point + 1 - digits.size(), '0');
  std::string number = digits.substr(0, digits.size() - point);
  std::string fraction = digits.substr(digits.size() - point);
  fraction.erase(std::min(fraction.find_last_not_of('0') + 1, fraction.size()));
  if (!fraction.empty()) number.append(".").append(fraction);
  return value.negative ? "-" + number : number;
}

// Zeros at the end count, so "1.500" has 4; those an exponent stands for do not, so "1.5e3" has 2.
std::size_t SignificantDigits(const ExactDecimal& value) {
  const std::size_t first = value.digits.find_first_not_of('0');
  return first == std::string::npos ? 0 : value.digits.size() - first;
}

}  // namespace pw
