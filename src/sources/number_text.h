// Decimal numbers as answers write them ("12.50", "-0.375", "1.2e3"), and
// the few sums the quote row makes of them, worked out exactly in decimal
// so that a change shows the digits a person would get by hand.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pw {

// A finite decimal number: an optional sign, digits with an optional
// point, an optional exponent; blanks around it are allowed. No
// hexadecimal, "inf" or "nan", and nothing too large for a double.
bool IsNumberText(std::string_view text);

// Digits after the point as written, less the exponent; 0 at least.
int DecimalsOf(std::string_view text);

// REQUIRES for each: the texts are IsNumberText.
// a - b, rounded half away from zero to decimals places, with its sign
// ("+" for zero and above): "+1.25", "-0.50".
std::string SignedDifference(std::string_view a, std::string_view b, int decimals);
// value rounded to 2 places, with its sign and "%": "+1.23%".
std::string SignedPercent(std::string_view value);
// 100 x change / base rounded to 2 places, with its sign and "%";
// nothing when base is zero.
std::optional<std::string> SignedRatioPercent(std::string_view change, std::string_view base);
// True when the number is above zero.
bool IsPositive(std::string_view text);

}  // namespace pw
