/*
 * Converts the numbers of a quote row to the decimals the history stores, and checks and reads
 * those back. QuoteNumberText leaves parsing and printing to the exact decimal functions and adds
 * a limit on the digits.
 */
#include "history/quote_number.h"

#include <charconv>

#include "decimal/exact_decimal.h"

namespace pw {

namespace {

// No quote page shows a longer number: such a cell is damage, not a price.
constexpr std::size_t kMaxDigits = 36;

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::optional<std::string> QuoteNumberText(std::string_view text, NumberColumn column) {
  const DecimalSyntax syntax{.percent = column == NumberColumn::kPercent,
                             .inexactDecimals = kInexactFractionDecimals};
  const std::optional<ExactDecimal> value = ReadExactDecimal(text, syntax);
  if (!value || SignificantDigits(*value) > kMaxDigits) return std::nullopt;
  return ShortestDecimalText(*value);
}

// Both sides of the first point need a digit, so ".5" and "5." are refused; in "1.2.3" the second
// point lands in the tail and fails there.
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
