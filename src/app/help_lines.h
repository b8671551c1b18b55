// The layout of the --help texts: an option with its value in the first
// column, what it does beside it, each line of that at the same column.
#pragma once

#include <string>
#include <string_view>

namespace pw {

// The column the texts beside the options start at.
inline constexpr std::size_t kHelpTextColumn = 28;

// "  " + head, padded to kHelpTextColumn (at least one blank), then text,
// whose further lines (split by '\n') start at that column. Every line
// ends in '\n'.
std::string HelpLines(std::string head, std::string_view text);

}  // namespace pw
