// Numbers of the quotes table's cells as scripts read them: the shortest
// exact decimal, without a plus sign or thousands separators.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pw {

// The value of text as the shortest decimal that is exactly it: "12 1/2"
// gives 12.5, "+1/4" 0.25, "-1/8" -0.125, "+2.04%" 2.04, "+4.00%" 4,
// "1,234,500" 1234500, "1.5e3" 1500, "5." 5, "-0" 0. The texts are
// ReadExactDecimal's (decimal/exact_decimal.h) with a '%' after the
// number, an exponent up to +-400 and a point without decimals. Nothing
// for any other text, and for a fraction whose value has no exact decimal
// (1/3): a script is never handed a rounded value.
std::optional<std::string> DecimalNumber(std::string_view text);

}  // namespace pw
