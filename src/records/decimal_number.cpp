#include "records/decimal_number.h"

#include "decimal/exact_decimal.h"

namespace pw {

std::optional<std::string> DecimalNumber(std::string_view text) {
  // The answers' literals may have an exponent or a bare point; a value
  // with no exact decimal is no number here, never a rounded one.
  static constexpr DecimalSyntax kCellSyntax{
      .exponent = true, .bareTrailingPoint = true, .percent = true};
  const std::optional<ExactDecimal> value = ReadExactDecimal(text, kCellSyntax);
  if (!value) return std::nullopt;
  return ShortestDecimalText(*value);
}

}  // namespace pw
