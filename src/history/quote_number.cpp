#include "history/quote_number.h"

#include <charconv>

namespace pw {

namespace {

__extension__ using Wide = unsigned __int128;

constexpr int kMaxDigits = 36;

Wide PowerOfTen(int n) {
  Wide p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

const Wide kLimit = PowerOfTen(kMaxDigits);

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Digits, or digits grouped by commas in threes (1,234,500), into digits
// without the commas; false for anything else.
bool IntegerDigits(std::string_view text, std::string& digits) {
  digits.clear();
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    digits = text;
    return AllDigits(text);
  }
  if (comma == 0 || comma > 3 || !AllDigits(text.substr(0, comma))) return false;
  digits = text.substr(0, comma);
  for (std::size_t i = comma; i < text.size(); i += 4) {
    if (text[i] != ',' || i + 4 > text.size() || !AllDigits(text.substr(i + 1, 3))) return false;
    digits += text.substr(i + 1, 3);
  }
  return true;
}

// The value of digits, below kLimit; false when it is not.
bool WideOf(std::string_view digits, Wide& value) {
  value = 0;
  for (char c : digits) {
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value >= kLimit) return false;
  }
  return true;
}

bool Multiply(Wide a, Wide b, Wide& product) {
  return !__builtin_mul_overflow(a, b, &product) && product < kLimit;
}

// The shortest text of (negative ? -1 : 1) * coefficient / 10^scale.
std::string DecimalText(bool negative, Wide coefficient, int scale) {
  while (scale > 0 && coefficient % 10 == 0) {
    coefficient /= 10;
    --scale;
  }
  // Digits from the last one on, at least one before the point.
  std::string reversed;
  for (; coefficient > 0 || static_cast<int>(reversed.size()) <= scale; coefficient /= 10)
    reversed += static_cast<char>('0' + static_cast<int>(coefficient % 10));
  std::string text;
  if (negative && reversed.find_first_not_of('0') != std::string::npos) text += '-';
  for (std::size_t i = reversed.size(); i-- > 0;) {
    text += reversed[i];
    if (i == static_cast<std::size_t>(scale) && scale > 0) text += '.';
  }
  return text;
}

std::optional<std::string> DecimalNumber(bool negative, std::string_view body) {
  const std::size_t point = body.find('.');
  std::string whole;
  std::string_view decimals;
  if (point == std::string_view::npos) {
    if (!IntegerDigits(body, whole)) return std::nullopt;
  } else {
    decimals = body.substr(point + 1);
    if (!AllDigits(decimals)) return std::nullopt;
    if (point > 0 && !IntegerDigits(body.substr(0, point), whole)) return std::nullopt;
  }
  const std::string digits = whole + std::string(decimals);
  const std::size_t first = digits.find_first_not_of('0');
  Wide coefficient = 0;
  if (first != std::string::npos && !WideOf(std::string_view(digits).substr(first), coefficient))
    return std::nullopt;
  return DecimalText(negative, coefficient, static_cast<int>(decimals.size()));
}

// [whole blank] numerator/denominator, exactly when the denominator has no
// prime factor but 2 and 5, else rounded to kInexactFractionDecimals.
std::optional<std::string> FractionNumber(bool negative, std::string_view body) {
  std::size_t blank = body.size();
  while (blank > 0 && !IsBlank(body[blank - 1])) --blank;
  std::string wholeDigits;
  if (blank > 0 && !IntegerDigits(Trim(body.substr(0, blank)), wholeDigits)) return std::nullopt;
  const std::string_view fraction = body.substr(blank);
  const std::size_t slash = fraction.find('/');
  const std::string_view above = fraction.substr(0, slash);
  const std::string_view below = fraction.substr(slash + 1);
  if (!AllDigits(above) || !AllDigits(below)) return std::nullopt;
  Wide whole = 0, numerator = 0, denominator = 0, total = 0;
  if (!WideOf(wholeDigits, whole) || !WideOf(above, numerator) || !WideOf(below, denominator) ||
      denominator == 0 || !Multiply(whole, denominator, total) || total + numerator >= kLimit)
    return std::nullopt;
  total += numerator;
  int twos = 0, fives = 0;
  Wide rest = denominator;
  for (; rest % 2 == 0; rest /= 2) ++twos;
  for (; rest % 5 == 0; rest /= 5) ++fives;
  Wide scaled = 0;
  if (rest == 1) {
    const int scale = twos > fives ? twos : fives;
    if (scale > kMaxDigits) return std::nullopt;
    Wide factor = 1;
    for (int i = twos; i < scale; ++i) factor *= 2;
    for (int i = fives; i < scale; ++i) factor *= 5;
    if (!Multiply(total, factor, scaled)) return std::nullopt;
    return DecimalText(negative, scaled, scale);
  }
  if (!Multiply(total, PowerOfTen(kInexactFractionDecimals), scaled)) return std::nullopt;
  Wide rounded = scaled / denominator;
  if ((scaled % denominator) * 2 >= denominator) ++rounded;
  return DecimalText(negative, rounded, kInexactFractionDecimals);
}

}  // namespace

std::optional<std::string> QuoteNumberText(std::string_view text, NumberColumn column) {
  text = Trim(text);
  if (column == NumberColumn::kPercent && !text.empty() && text.back() == '%')
    text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || IsBlank(text.front()) || IsBlank(text.back())) return std::nullopt;
  if (text.find('/') != std::string_view::npos) return FractionNumber(negative, text);
  return DecimalNumber(negative, text);
}

bool IsStoredDecimal(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return AllDigits(text);
  return AllDigits(text.substr(0, point)) && AllDigits(text.substr(point + 1));
}

double StoredDecimalValue(std::string_view text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace pw
