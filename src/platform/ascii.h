// ASCII-only character rules: case folding for protocol text (schemes,
// header names), where every other byte compares as it is, digits and the
// blanks inside a line, and the C library's white space and leading
// integer.
#pragma once

#include <climits>
#include <cstddef>
#include <optional>
#include <string_view>

namespace pw {

inline char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
  return true;
}

inline bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithNoCase(a, b);
}

inline bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// Blank or tab: the white space within a line.
inline bool IsAsciiBlank(char c) {
  return c == ' ' || c == '\t';
}

inline std::string_view TrimAsciiBlanks(std::string_view text) {
  while (!text.empty() && IsAsciiBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Blank, tab, line feed, vertical tab, form feed, carriage return.
inline bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline std::string_view TrimTrailingSpace(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsAsciiSpace(text[end - 1])) --end;
  return text.substr(0, end);
}

namespace ascii_detail {

// The leading integer, its magnitude capped a little past the int range so
// that a long digit string cannot overflow.
inline long long LeadingWide(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsAsciiSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate as a negative number so INT_MIN fits; stop growing once
  // past the range instead of overflowing on long digit strings.
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value > -(static_cast<long long>(INT_MAX) + 2)) value = value * 10 - (text[i] - '0');
  }
  return negative ? value : -value;
}

}  // namespace ascii_detail

// The C library's leading-integer rule (white space, optional sign, digits
// up to the first other byte; none gives 0), clamped to the int range.
inline int LeadingInt(std::string_view text) {
  const long long value = ascii_detail::LeadingWide(text);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// LeadingInt, or nothing when the number lies outside the int range, where
// LeadingInt would clamp it.
inline std::optional<int> LeadingIntInRange(std::string_view text) {
  const long long value = ascii_detail::LeadingWide(text);
  if (value > INT_MAX || value < INT_MIN) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace pw
