// Numbers of the quotes table's cells as scripts read them: the shortest
// exact decimal, without a plus sign or thousands separators.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pw {

// The value of text as the shortest decimal that is exactly it: "12 1/2"
// gives 12.5, "+1/4" 0.25, "-1/8" -0.125, "+2.04%" 2.04, "+4.00%" 4,
// "1,234,500" 1234500, "1.5e3" 1500, "-0" 0. Taken around the number:
// blanks and tabs, one sign, a '%' right after it. The number is whole
// digits (in groups of three after commas, or none), an optional point
// with digits, an optional exponent; or a fraction "N/D", alone or after
// whole digits and blanks. Nothing for any other text, for a fraction
// whose value has no exact decimal (1/3) or a zero denominator, and for
// an exponent beyond +-400.
std::optional<std::string> DecimalNumber(std::string_view text);

}  // namespace pw
