/*
 * Converts between decimal text and double without consulting the locale. LeadingDecimal marks out
 * the number by hand, then gives just that range to from_chars; CommaDecimal swaps a comma in a
 * copy and relies on it. DecimalCommaText goes the other way through to_chars.
 */
#include "portfolio/decimal_text.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/ascii.h"

namespace pw {

namespace {

std::size_t SkipSpace(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsAsciiSpace(text[i])) ++i;
  return i;
}

}  // namespace

double LeadingDecimal(std::string_view text) {
  std::size_t i = SkipSpace(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The sign stays outside the range because from_chars rejects a plus; it is applied to the
  // result at the end.
  const std::size_t start = i;
  // The power of ten of the first significant digit, for a number out of range.
  long magnitude = 0;
  bool significant = false, digits = false;
  for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
    digits = true;
    significant = significant || text[i] != '0';
    if (significant) ++magnitude;
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsAsciiDigit(text[i]); ++i) {
      digits = true;
      // 123.4 ends with magnitude 3, 0.005 with -2.
      if (!significant && text[i] == '0') --magnitude;
      significant = significant || text[i] != '0';
    }
  }
  // Text such as "inf" stops here, before from_chars could accept it.
  if (!digits) return 0;
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool minus = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) minus = text[j++] == '-';
    long exponent = 0;
    bool any = false;
    for (; j < text.size() && IsAsciiDigit(text[j]); ++j) {
      any = true;
      // Digits past the cap are consumed but not added, so a long exponent cannot overflow.
      if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
    }
    // Without exponent digits, end stays before the e: "12e+" reads as 12.
    if (any) {
      end = j;
      magnitude += minus ? -exponent : exponent;
    }
  }
  double value = 0;
  auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value);
  (void)ptr;
  // from_chars reports overflow and underflow alike and leaves value unset. 1e400 has magnitude
  // 401 and becomes infinity; 1e-400 has -399 and becomes 0.
  if (ec == std::errc::result_out_of_range)
    value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -value : value;
}

double CommaDecimal(std::string_view text) {
  std::string copy(text);
  if (std::size_t comma = copy.find(','); comma != std::string::npos) copy[comma] = '.';
  return LeadingDecimal(copy);
}

std::string DecimalCommaText(double value, int decimals) {
  // Room for the 309 digits of the largest double and its decimals.
  char buffer[400];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // Reached when the digits and decimals do not fit the buffer.
  if (ec != std::errc()) return "?";
  std::string text(buffer, end);
  if (std::size_t point = text.find('.'); point != std::string::npos) text[point] = ',';
  return text;
}

}  // namespace pw
