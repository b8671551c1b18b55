// The Tickerlist's sort order: alphabetical without regard to case, bytes
// compared unsigned; equal keys keep their insertion order.
#pragma once

#include <string_view>

namespace pw {

// True when a sorts before b.
bool TickerLess(std::string_view a, std::string_view b);

}  // namespace pw
