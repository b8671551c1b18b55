#include "records/decimal_number.h"

#include <cstdint>

namespace pw {

namespace {

constexpr int kMaxExponent = 400;
// Numerators and denominators of the quotes' fractions are small; these
// fit an unsigned 64-bit number whatever their digits.
constexpr std::size_t kMaxFractionDigits = 18;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t LeadingDigits(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  return n;
}

// The value digits x 10^-scale.
struct Exact {
  std::string digits;
  int scale = 0;
};

// Whole digits at the front of text, plain or 1 to 3 of them followed by
// groups of ",ddd"; into digits without the commas. The bytes taken.
std::size_t WholeDigits(std::string_view text, std::string& digits) {
  std::size_t taken = LeadingDigits(text);
  digits.assign(text.substr(0, taken));
  if (taken == 0 || taken > 3) return taken;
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

// "N/D" as digits x 10^-k: D must be 2^a x 5^b, so that N/D is
// N x 2^(k-a) x 5^(k-b) / 10^k with k the larger of a and b.
std::optional<Exact> FractionValue(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view numerator = text.substr(0, slash);
  const std::string_view denominator = text.substr(slash + 1);
  for (std::string_view part : {numerator, denominator})
    if (part.empty() || part.size() > kMaxFractionDigits || LeadingDigits(part) != part.size())
      return std::nullopt;
  std::uint64_t d = std::stoull(std::string(denominator));
  if (d == 0) return std::nullopt;
  if (numerator.find_first_not_of('0') == std::string_view::npos) return Exact{"0", 0};
  int twos = 0;
  int fives = 0;
  for (; d % 2 == 0; d /= 2) ++twos;
  for (; d % 5 == 0; d /= 5) ++fives;
  if (d != 1) return std::nullopt;
  Exact value{std::string(numerator), std::max(twos, fives)};
  for (int i = twos; i < value.scale; ++i) MultiplyBy(value.digits, 2);
  for (int i = fives; i < value.scale; ++i) MultiplyBy(value.digits, 5);
  return value;
}

// "12.50", ".5", "1.5e3": the rest of text after whole (its digits taken
// already, in wholeDigits).
std::optional<Exact> PointValue(std::string wholeDigits, std::string_view rest) {
  std::size_t fraction = 0;
  if (!rest.empty() && rest.front() == '.') {
    fraction = LeadingDigits(rest.substr(1));
    wholeDigits.append(rest.substr(1, fraction));
    rest.remove_prefix(1 + fraction);
  }
  if (wholeDigits.empty()) return std::nullopt;
  int exponent = 0;
  if (!rest.empty() && (rest.front() == 'e' || rest.front() == 'E')) {
    rest.remove_prefix(1);
    const bool negative = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) rest.remove_prefix(1);
    const std::size_t n = LeadingDigits(rest);
    if (n == 0 || n != rest.size() || n > 3) return std::nullopt;
    exponent = std::stoi(std::string(rest));
    if (exponent > kMaxExponent) return std::nullopt;
    if (negative) exponent = -exponent;
    rest = {};
  }
  if (!rest.empty()) return std::nullopt;
  return Exact{std::move(wholeDigits), static_cast<int>(fraction) - exponent};
}

std::optional<Exact> ExactValue(std::string_view text) {
  std::string whole;
  const std::size_t taken = WholeDigits(text, whole);
  std::string_view rest = text.substr(taken);
  if (taken > 0 && taken == whole.size() && !rest.empty() && rest.front() == '/')
    return FractionValue(text);
  if (taken > 0 && !rest.empty() && rest.front() == ' ') {
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    std::optional<Exact> part = FractionValue(rest);
    if (!part) return std::nullopt;
    whole.append(static_cast<std::size_t>(part->scale), '0');
    part->digits = Sum(std::move(whole), part->digits);
    return part;
  }
  return PointValue(std::move(whole), rest);
}

std::string Shortest(Exact value, bool negative) {
  std::string& digits = value.digits;
  if (value.scale < 0) {
    digits.append(static_cast<std::size_t>(-value.scale), '0');
    value.scale = 0;
  }
  const auto scale = static_cast<std::size_t>(value.scale);
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) return "0";
  if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
  std::string number = digits.substr(0, digits.size() - scale);
  std::string fraction = digits.substr(digits.size() - scale);
  fraction.erase(std::min(fraction.find_last_not_of('0') + 1, fraction.size()));
  if (!fraction.empty()) number.append(".").append(fraction);
  return negative ? "-" + number : number;
}

}  // namespace

std::optional<std::string> DecimalNumber(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  const bool negative = text.front() == '-';
  if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
  if (!text.empty() && text.back() == '%') text.remove_suffix(1);
  std::optional<Exact> value = ExactValue(text);
  if (!value) return std::nullopt;
  return Shortest(std::move(*value), negative);
}

}  // namespace pw
