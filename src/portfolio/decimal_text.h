// The numbers of the portfolio rows and the quotes table, read and written
// the way the C library's atoi, atof and "%.Nf" do in the C locale, with a
// decimal comma where the rows show one. Independent of the user's locale
// (the GUI sets one); no hexadecimal, "inf" or "nan" text is ever read.
#pragma once

#include <string>
#include <string_view>

#include "platform/ascii.h"

namespace pw {

// LeadingInt, the leading decimal integer, comes from platform/ascii.h.

// The leading decimal number: white space, a sign, digits with at most one
// point, an optional exponent; 0 when there is none. A number beyond the
// range of double gives an infinity, which callers check for.
double LeadingDecimal(std::string_view text);

// LeadingDecimal with the first comma read as a point: 12,5 and 12.5 are
// both twelve and a half; 1.234,5 is 1.234.
double CommaDecimal(std::string_view text);

// value with the given decimals, rounded as "%.Nf" rounds, its point made
// a comma: 12,500. REQUIRES: value is finite.
std::string DecimalCommaText(double value, int decimals);

}  // namespace pw
